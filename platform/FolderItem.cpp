#include "platform/FolderItem.h"

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// How a format's bytes are made ready for its decoder.
enum class Kind {
    Jpeg,  // marker walk: end, scans, cost, comments and profiles left out
    Png,   // chunk walk: end, ancillary chunks but transparency left out
    Ico,   // the first icon: a PNG one read as a PNG, any other as it is
    Plain, // given as they are
};

struct Signature {
    std::string_view magic; // the file's first bytes
    Kind kind;
    const char* readerFormat; // the name QImageReader knows it by
};

using namespace std::string_view_literals;

// The formats a picture may come in, told by their first bytes. Text formats
// (XPM, XBM, SVG) and the rest are not pictures here.
constexpr Signature kSignatures[] = {
    {"\xFF\xD8\xFF"sv, Kind::Jpeg, "jpeg"}, {"\x89PNG\r\n\x1A\n"sv, Kind::Png, "png"},
    {"GIF87a"sv, Kind::Plain, "gif"},       {"GIF89a"sv, Kind::Plain, "gif"},
    {"BM"sv, Kind::Plain, "bmp"},           {"P1"sv, Kind::Plain, "pbm"},
    {"P4"sv, Kind::Plain, "pbm"},           {"P2"sv, Kind::Plain, "pgm"},
    {"P5"sv, Kind::Plain, "pgm"},           {"P3"sv, Kind::Plain, "ppm"},
    {"P6"sv, Kind::Plain, "ppm"},           {"\0\0\1\0"sv, Kind::Ico, "ico"},
};

const Signature* signatureOf(const QByteArray& data) {
    const std::string_view head(data.constData(), static_cast<std::size_t>(data.size()));
    for (const Signature& s : kSignatures) {
        if (head.starts_with(s.magic))
            return &s;
    }
    return nullptr;
}

unsigned byteAt(const QByteArray& data, qsizetype i) {
    return static_cast<unsigned char>(data[i]);
}

unsigned bigEndian16(const QByteArray& data, qsizetype i) {
    return (byteAt(data, i) << 8) | byteAt(data, i + 1);
}

std::uint32_t bigEndian32(const QByteArray& data, qsizetype i) {
    return (std::uint32_t{bigEndian16(data, i)} << 16) | bigEndian16(data, i + 2);
}

// `data` without the byte ranges in `gaps` (ascending, apart) and without
// anything from `end` on.
QByteArray without(const QByteArray& data, const std::vector<std::pair<qsizetype, qsizetype>>& gaps,
                   qsizetype end) {
    if (gaps.empty())
        return data.left(end);
    QByteArray out;
    qsizetype from = 0;
    for (const auto& [begin, until] : gaps) {
        out.append(data.constData() + from, begin - from);
        from = until;
    }
    out.append(data.constData() + from, end - from);
    return out;
}

// ---- JPEG ------------------------------------------------------------------

// The cost model behind kMaxJpegDecodeSteps, in steps of about 0.2 ns of
// decoding on a 2.6 GHz core (5 G steps a second). Two parts, both known
// from the file before anything is decoded:
//
// What the entropy decoder (libjpeg-turbo 2.1) does for one 8x8 block of
// one component in one scan, whatever data the scan holds, measured with
// callgrind on files made to cost the most per byte (a step a machine
// instruction; these run at 6 to 15 G instructions a second): a fixed part
// for the block, and a part for each coefficient in the scan's spectral
// band (all 64 in a sequential scan). Huffman coding needs bits in the
// file for every coefficient a first scan walks through (an EOB run skips
// the rest of a block for a few bits), which the data part covers; but a
// refinement scan checks every coefficient of its band in each block even
// inside an EOB run (590 instructions a block for the whole AC band).
// Arithmetic coding decodes a decision for every coefficient, and a run of
// likely decisions takes almost no bytes, or none at all: the decoder reads
// missing data as zeros and goes on (2900 instructions a block for the
// whole AC band, from 85 bytes a scan over a megapixel).
//
// And what each byte of a scan's data costs, the more the denser the data:
// measured in CPU time on noise at quality 100 and at lower amplitudes and
// quality, in both codings, grey, 4:2:0 and full colour, baseline and
// progressive, at full and reduced scale, after the block part: up to 15
// ns a byte of Huffman-coded sequential data, 33 of progressive, and 123
// of arithmetic-coded data (which spends about 700 instructions a byte).
struct CodingCost {
    int perBlock;
    int perCoefficientFirst;  // sequential scans and progressive first scans
    int perCoefficientRefine; // progressive refinement scans
    int perByteSequential;    // each byte of a sequential scan's data
    int perByteProgressive;   // each byte of a progressive scan's data
};
constexpr CodingCost kHuffmanCost{150, 3, 8, 100, 200};
constexpr CodingCost kArithmeticCost{250, 48, 48, 750, 750};

// The fewest bits a Huffman-coded scan can spend on one block (codes are at
// least a bit long): a DC code and an end-of-block code in a sequential
// scan, a DC code or a correction bit in a progressive DC scan. A file whose
// scan data is shorter than that for the blocks its header claims has been
// cut or lies about its size; libjpeg would draw the rest grey.
int minimumBitsPerBlock(bool progressive, int spectralStart) {
    if (!progressive)
        return 2;
    return spectralStart == 0 ? 1 : 0;
}

struct JpegComponent {
    int id = 0;
    int h = 1; // sampling factors
    int v = 1;
};

// What the marker walk learns about a JPEG, and the bytes to decode.
struct JpegFacts {
    bool grey = false;                 // one component, which Qt decodes to 1 byte a pixel
    std::int64_t coefficientBytes = 0; // kept by the decoder for the whole picture
    QByteArray decodable;              // what Qt need not see left out, nothing after the end
};

class JpegWalk {
public:
    explicit JpegWalk(const QByteArray& data) : data_(data) {}

    // The facts, or nothing when the file is cut before its end marker, is
    // malformed where libjpeg would fail, or goes beyond the scan or cost
    // limits (the walk stops there).
    std::optional<JpegFacts> run();

private:
    bool frame(qsizetype at, unsigned marker);
    std::optional<qsizetype> scan(qsizetype at, qsizetype dataAt);
    qsizetype skipScanData(qsizetype at, std::int64_t& dataBytes) const;
    std::int64_t mcusAcross() const;
    std::int64_t mcusDown() const;
    std::int64_t blocksOf(const JpegComponent& c, bool interleaved) const;

    const QByteArray& data_;
    bool haveFrame_ = false;
    bool progressive_ = false;
    bool arithmetic_ = false;
    int width_ = 0;
    int height_ = 0;
    int maxH_ = 1;
    int maxV_ = 1;
    std::vector<JpegComponent> components_;
    bool firstScanHasAll_ = false;
    int scans_ = 0;
    std::int64_t steps_ = 0;
    std::int64_t dataBytes_ = 0;
    bool sawApp1_ = false;
    std::vector<std::pair<qsizetype, qsizetype>> leftOut_;
};

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

std::int64_t JpegWalk::mcusAcross() const {
    return ceilDiv(width_, 8 * std::int64_t{maxH_});
}

std::int64_t JpegWalk::mcusDown() const {
    return ceilDiv(height_, 8 * std::int64_t{maxV_});
}

// The blocks of a component that a scan codes: whole MCUs when the scan
// interleaves components, the component's own blocks when it is alone.
std::int64_t JpegWalk::blocksOf(const JpegComponent& c, bool interleaved) const {
    if (interleaved)
        return mcusAcross() * c.h * mcusDown() * c.v;
    const std::int64_t across = ceilDiv(ceilDiv(std::int64_t{width_} * c.h, maxH_), 8);
    const std::int64_t down = ceilDiv(ceilDiv(std::int64_t{height_} * c.v, maxV_), 8);
    return across * down;
}

// A frame header (SOFn) at `at`, just past its marker and length.
bool JpegWalk::frame(qsizetype at, unsigned marker) {
    // Baseline, extended and progressive, Huffman or arithmetic coded; the
    // lossless and hierarchical kinds are not decoded by libjpeg.
    switch (marker) {
    case 0xC0:
    case 0xC1:
        break;
    case 0xC2:
        progressive_ = true;
        break;
    case 0xC9:
        arithmetic_ = true;
        break;
    case 0xCA:
        arithmetic_ = progressive_ = true;
        break;
    default:
        return false;
    }
    if (haveFrame_ || at + 6 > data_.size())
        return false;
    haveFrame_ = true;
    height_ = static_cast<int>(bigEndian16(data_, at + 1));
    width_ = static_cast<int>(bigEndian16(data_, at + 3));
    const int count = byteAt(data_, at + 5);
    if (width_ == 0 || height_ == 0 || count < 1 || count > 4 || at + 6 + 3 * count > data_.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype c = at + 6 + 3 * i;
        JpegComponent component{static_cast<int>(byteAt(data_, c)),
                                static_cast<int>(byteAt(data_, c + 1) >> 4),
                                static_cast<int>(byteAt(data_, c + 1) & 0x0F)};
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4)
            return false;
        maxH_ = std::max(maxH_, component.h);
        maxV_ = std::max(maxV_, component.v);
        components_.push_back(component);
    }
    return true;
}

// Steps over a scan's entropy-coded data from `at` to the marker that ends
// it (restart markers belong to the data), counting its data bytes. Gives
// the marker's offset, or the file's size when no marker ends the data.
qsizetype JpegWalk::skipScanData(qsizetype at, std::int64_t& dataBytes) const {
    const qsizetype size = data_.size();
    while (at < size) {
        const void* ff = std::memchr(data_.constData() + at, 0xFF, static_cast<size_t>(size - at));
        if (ff == nullptr) {
            dataBytes += size - at;
            return size;
        }
        const qsizetype mark = static_cast<const char*>(ff) - data_.constData();
        dataBytes += mark - at;
        qsizetype next = mark + 1;
        while (next < size && byteAt(data_, next) == 0xFF) // fill bytes
            ++next;
        if (next == size)
            return size;
        const unsigned code = byteAt(data_, next);
        if (code == 0x00) { // a stuffed data byte FF
            ++dataBytes;
            at = next + 1;
        } else if (code >= 0xD0 && code <= 0xD7) { // restart marker
            at = next + 1;
        } else {
            return mark;
        }
    }
    return size;
}

// A scan header (SOS) at `at`, just past its marker and length, and the
// scan's data from `dataAt` on. Gives where the data ends.
std::optional<qsizetype> JpegWalk::scan(qsizetype at, qsizetype dataAt) {
    if (!haveFrame_ || ++scans_ > FolderItem::kMaxJpegScans || at + 1 > data_.size())
        return std::nullopt;
    const int count = byteAt(data_, at);
    if (count < 1 || count > static_cast<int>(components_.size()) ||
        at + 1 + 2 * count + 3 > data_.size())
        return std::nullopt;
    const qsizetype spectral = at + 1 + 2 * count;
    const int start = byteAt(data_, spectral);
    const int end = byteAt(data_, spectral + 1);
    const int high = byteAt(data_, spectral + 2) >> 4;
    if (scans_ == 1)
        firstScanHasAll_ = count == static_cast<int>(components_.size());

    // A sequential scan decodes every coefficient of its blocks; a
    // progressive one the band it names (libjpeg refuses a bad band).
    int band = 64;
    if (progressive_) {
        if (end < start || end > 63)
            return std::nullopt;
        band = end - start + 1;
    }
    const CodingCost& cost = arithmetic_ ? kArithmeticCost : kHuffmanCost;
    const bool refinement = progressive_ && high != 0;
    const std::int64_t perBlock =
        cost.perBlock +
        std::int64_t{band} * (refinement ? cost.perCoefficientRefine : cost.perCoefficientFirst);
    std::int64_t blocks = 0;
    for (int i = 0; i < count; ++i) {
        const int id = byteAt(data_, at + 1 + 2 * i);
        const auto component = std::find_if(components_.begin(), components_.end(),
                                            [id](const JpegComponent& c) { return c.id == id; });
        if (component == components_.end())
            return std::nullopt;
        blocks += blocksOf(*component, count > 1);
    }
    std::int64_t dataBytes = 0;
    const qsizetype dataEnd = skipScanData(dataAt, dataBytes);
    if (!arithmetic_ && dataBytes * 8 < blocks * minimumBitsPerBlock(progressive_, start))
        return std::nullopt;
    dataBytes_ += dataBytes;
    steps_ += blocks * perBlock +
              dataBytes * (progressive_ ? cost.perByteProgressive : cost.perByteSequential);
    if (steps_ > FolderItem::kMaxJpegDecodeSteps)
        return std::nullopt;
    return dataEnd;
}

std::optional<JpegFacts> JpegWalk::run() {
    const qsizetype size = data_.size();
    qsizetype at = 2; // past SOI, which the signature has matched
    for (;;) {
        // To the next marker as libjpeg finds it: stray bytes and fill
        // bytes are passed over, and so is FF 00.
        while (at < size && byteAt(data_, at) != 0xFF)
            ++at;
        qsizetype code = at + 1;
        while (code < size && byteAt(data_, code) == 0xFF)
            ++code;
        if (code >= size)
            return std::nullopt; // cut before its end marker
        const unsigned marker = byteAt(data_, code);
        const qsizetype markerAt = code - 1;
        at = code + 1;
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue; // no segment: FF 00, a stray restart marker, TEM
        if (marker == 0xD9) {
            if (scans_ == 0)
                return std::nullopt;
            break;
        }
        const bool known = (marker >= 0xC0 && marker <= 0xCF) ||
                           (marker >= 0xDA && marker <= 0xDD) ||
                           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!known || at + 2 > size) // libjpeg stops at SOI again and at unknown markers
            return std::nullopt;
        const qsizetype length = bigEndian16(data_, at);
        if (length < 2 || at + length > size)
            return std::nullopt;
        const qsizetype body = at + 2;
        const qsizetype next = at + length;
        // Qt's handler keeps every comment as text, and every APP1 and APP2
        // segment whole, appended: the first APP1 holds the orientation;
        // the rest, and the colour profile, which a picture does not keep,
        // stay out.
        const bool keptApp1 = marker == 0xE1 && !sawApp1_;
        if (marker == 0xE1)
            sawApp1_ = true;
        if (marker == 0xFE || marker == 0xE2 || (marker == 0xE1 && !keptApp1)) {
            leftOut_.emplace_back(markerAt, next);
        } else if (marker == 0xDA) {
            const std::optional<qsizetype> dataEnd = scan(body, next);
            if (!dataEnd)
                return std::nullopt;
            at = *dataEnd;
            continue;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            if (!frame(body, marker))
                return std::nullopt;
        }
        at = next;
    }

    JpegFacts facts;
    facts.grey = components_.size() == 1;
    if (progressive_ || !firstScanHasAll_ || scans_ > 1) {
        for (const JpegComponent& c : components_)
            facts.coefficientBytes += blocksOf(c, true) * 64 * 2;
    }
    facts.decodable = without(data_, leftOut_, at);
    return facts;
}

// ---- PNG -------------------------------------------------------------------

struct PngFacts {
    QByteArray decodable;
    bool interlaced = false;
};

// The PNG with only the chunks that make its pixels: the critical ones and
// the transparency (tRNS). Text (a compressed chunk can inflate to
// megabytes), colour profiles and every other ancillary chunk, which libpng
// would decompress or keep and the picture would not, are left out, and so
// is anything after IEND. Nothing when it is cut before IEND.
std::optional<PngFacts> pngWalk(const QByteArray& data) {
    constexpr qsizetype kSignatureBytes = 8;
    PngFacts facts;
    std::vector<std::pair<qsizetype, qsizetype>> leftOut;
    qsizetype at = kSignatureBytes;
    while (at + 12 <= data.size()) {
        const std::uint32_t length = bigEndian32(data, at);
        const std::string_view type(data.constData() + at + 4, 4);
        if (length > std::uint32_t{0x7FFFFFFF} || length > std::uint64_t(data.size() - at - 12))
            return std::nullopt;
        const qsizetype next = at + 12 + static_cast<qsizetype>(length);
        const bool ancillary = (type[0] & 0x20) != 0;
        if (ancillary && type != "tRNS")
            leftOut.emplace_back(at, next);
        if (type == "IHDR" && length >= 13)
            facts.interlaced = byteAt(data, at + 8 + 12) != 0;
        if (type == "IEND") {
            facts.decodable = without(data, leftOut, next);
            return facts;
        }
        at = next;
    }
    return std::nullopt;
}

// ---- ICO -------------------------------------------------------------------

unsigned littleEndian16(const QByteArray& data, qsizetype i) {
    return byteAt(data, i) | (byteAt(data, i + 1) << 8);
}

std::uint32_t littleEndian32(const QByteArray& data, qsizetype i) {
    return littleEndian16(data, i) | (std::uint32_t{littleEndian16(data, i + 2)} << 16);
}

// Where the first icon of an icon file lies (the one Qt's handler reads), or
// nothing when the directory has none or points outside the file, which
// Qt's handler refuses too.
std::optional<std::pair<qsizetype, qsizetype>> firstIcon(const QByteArray& data) {
    constexpr qsizetype kDirectory = 6;
    constexpr qsizetype kEntry = 16;
    if (data.size() < kDirectory + kEntry || littleEndian16(data, 4) == 0)
        return std::nullopt;
    const std::uint32_t bytes = littleEndian32(data, kDirectory + 8);
    const std::uint32_t offset = littleEndian32(data, kDirectory + 12);
    if (offset > std::uint64_t(data.size()) || bytes > std::uint64_t(data.size()) - offset)
        return std::nullopt;
    return std::pair{static_cast<qsizetype>(offset), static_cast<qsizetype>(bytes)};
}

// ---- decoding ----------------------------------------------------------------

// The side lengths a picture of `size` is kept at.
QSize keptSize(QSize size) {
    if (size.width() <= FolderItem::kMaxPictureSide && size.height() <= FolderItem::kMaxPictureSide)
        return size;
    QSize kept =
        size.scaled(FolderItem::kMaxPictureSide, FolderItem::kMaxPictureSide, Qt::KeepAspectRatio);
    return kept.expandedTo(QSize(1, 1));
}

// A file made ready for its decoder, and what its walk learnt.
struct Prepared {
    QByteArray bytes;
    std::optional<JpegFacts> jpeg;
    bool png = false;
    bool interlaced = false; // an interlaced PNG
    bool gif = false;
};

// The bytes of an image of `size` in `format`, laid out as QImage lays it.
std::int64_t imageBytes(QSize size, QImage::Format format) {
    const std::int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    return ceilDiv(std::int64_t{size.width()} * bits, 32) * 4 * size.height();
}

// The format Qt's smooth scaling works in for an image of `format`: it
// converts any other first, into a copy of the whole image. Converted here
// instead, the image is converted in place where the pixel size stays.
QImage::Format scalingFormat(QImage::Format format, bool alpha) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return format;
    case QImage::Format_RGBA64:
    case QImage::Format_Grayscale16:
        return QImage::Format_RGBA64_Premultiplied;
    default:
        return alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    }
}

// The image reduced to `kept` by Qt's smooth scaling, as QImageReader
// reduces it, without the copy that scaling makes of an image in a format
// it does not take.
QImage reduced(QImage image, QSize kept) {
    image.convertTo(scalingFormat(image.format(), image.hasAlphaChannel()));
    return image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How a picture is decoded, and the memory that takes at its peak: the
// file's bytes, which stay until the end, and every image made on the way.
struct Plan {
    bool decoderReduces = false; // the decoder is asked for the kept size
    std::int64_t bytes = 0;
};

// Besides the pixels, a decoder keeps a few lines of the picture (libpng
// and Qt's reduction while reading a PNG at most 40 bytes a pixel of one
// line, libjpeg a few lines of each component) and a pointer to each line.
constexpr std::int64_t kLineBytesPerPixel = 64;
constexpr std::int64_t kBytesPerLine = 16;

// The pixels libjpeg produces when Qt's handler asks it for `kept` out of
// `full`: the picture at the next multiple of 1/8 above the wanted scale,
// which Qt then reduces smoothly to `kept`.
QSize jpegOutputSize(QSize full, QSize kept) {
    if (kept == full)
        return full;
    const double f =
        std::min(double(full.width()) / kept.width(), double(full.height()) / kept.height());
    const int eighths = std::clamp(static_cast<int>(std::ceil(8 / f)), 1, 8);
    return QSize(static_cast<int>(ceilDiv(std::int64_t{full.width()} * eighths, 8)),
                 static_cast<int>(ceilDiv(std::int64_t{full.height()} * eighths, 8)));
}

Plan planOf(const Prepared& prepared, QSize claimed, QSize kept, QImage::Format format,
            QImageIOHandler::Transformations transformation) {
    const bool reducing = kept != claimed;
    const std::int64_t keptBytes = imageBytes(kept, QImage::Format_ARGB32);
    Plan plan;
    // The file's bytes, the lines, and the picture as it is kept.
    plan.bytes = prepared.bytes.size() + kLineBytesPerPixel * claimed.width() +
                 kBytesPerLine * claimed.height() + keptBytes;
    if (prepared.jpeg) {
        // The coefficients, libjpeg's output at its scale (a grey picture
        // is converted to colour before Qt reduces it), and the picture
        // turned by its orientation.
        plan.decoderReduces = true;
        const QSize out = jpegOutputSize(claimed, kept);
        const bool grey = prepared.jpeg->grey;
        plan.bytes += prepared.jpeg->coefficientBytes +
                      imageBytes(out, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (reducing)
            plan.bytes += (grey ? imageBytes(out, QImage::Format_RGB32) : 0) + keptBytes;
        if (transformation != QImageIOHandler::TransformationNone)
            plan.bytes += keptBytes;
        return plan;
    }
    // Qt's GIF handler names no format before it reads: its pixels are 4
    // bytes.
    if (format == QImage::Format_Invalid)
        format = QImage::Format_ARGB32;
    if (prepared.png && reducing && !prepared.interlaced &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)) {
        // An 8-bit colour PNG read line by line and reduced as it is read.
        plan.decoderReduces = true;
        plan.bytes += imageBytes(kept, format);
        return plan;
    }
    // The whole picture, twice for a GIF (its handler keeps a copy of the
    // first frame when the frame is to be restored before the next); then
    // the picture converted for scaling (in place where its pixel size
    // stays) and reduced.
    const std::int64_t full = imageBytes(claimed, format);
    plan.bytes += prepared.gif ? 2 * full : full;
    if (reducing) {
        const QImage::Format scaling = scalingFormat(format, true);
        if (QImage::toPixelFormat(scaling).bitsPerPixel() !=
            QImage::toPixelFormat(format).bitsPerPixel())
            plan.bytes += imageBytes(claimed, scaling);
        plan.bytes += imageBytes(kept, scaling);
    }
    return plan;
}

// Qt's limit on the image a decoder allocates is one for the process;
// reading a picture sets it to ours and gives the old one back after.
class AllocationLimit {
public:
    explicit AllocationLimit(std::int64_t bytes) : old_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(static_cast<int>(ceilDiv(bytes, kMiB)));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int old_;
};

// The image with its pixels only, at most 4 bytes a pixel. Some handlers
// note things of their own as text (the ICO handler the icon's depth); a
// QImage cannot forget a text, so such an image is copied without them.
QImage pixelsOnly(QImage image) {
    if (image.depth() > 32) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    }
    if (!image.textKeys().isEmpty()) {
        QImage bare(image.size(), image.format());
        if (bare.isNull())
            return bare;
        bare.setColorTable(image.colorTable());
        const auto lineBytes =
            static_cast<std::size_t>(std::min(image.bytesPerLine(), bare.bytesPerLine()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(bare.scanLine(y), image.constScanLine(y), lineBytes);
        image = std::move(bare);
    }
    image.setColorSpace(QColorSpace());
    return image;
}

} // namespace

FolderItem::FolderItem(QString path) : path_(QDir::cleanPath(std::move(path))) {}

FolderItem FolderItem::Child(const QString& name) const {
    return FolderItem(path_ + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

bool FolderItem::IsFolder() const {
    return !path_.isEmpty() && QFileInfo(path_).isDir();
}

std::optional<QByteArray> FolderItem::Contents() const {
    const QFileInfo info(path_);
    // Only regular files: a folder has no content, and opening a FIFO or a
    // device could block or never end.
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return std::nullopt;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential())
        return std::nullopt;
    // Room for the measured size plus one byte, which tells whether the file
    // holds more: it may have grown since it was measured, and the system
    // reports some files (those in /proc) as empty. Then reading goes on in
    // growing steps, never past the limit plus that one byte.
    QByteArray bytes(static_cast<qsizetype>(info.size()) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
        if (used == bytes.size()) {
            if (used > kMaxFileBytes)
                return std::nullopt;
            constexpr qsizetype kFirstStep = 64 * 1024;
            bytes.resize(static_cast<qsizetype>(std::min<std::int64_t>(
                std::max<std::int64_t>(2 * std::int64_t{used}, kFirstStep), kMaxFileBytes + 1)));
        }
    }
    bytes.truncate(used);
    return bytes;
}

PictureRef FolderItem::OpenAsPicture() const {
    std::optional<QByteArray> contents = Contents();
    if (!contents)
        return nullptr;
    const Signature* signature = signatureOf(*contents);
    if (signature == nullptr)
        return nullptr;

    // An icon file's first icon may be a whole PNG, which Qt's handler hands
    // to the PNG reader as it is: it is read here as any PNG is, under the
    // same rules. An icon of any other kind is at most 256 a side.
    if (signature->kind == Kind::Ico) {
        const auto icon = firstIcon(*contents);
        if (!icon)
            return nullptr;
        const Signature* inner = signatureOf(contents->mid(icon->first, 8));
        if (inner != nullptr && inner->kind == Kind::Png) {
            *contents = contents->mid(icon->first, icon->second);
            signature = inner;
        }
    }

    // Made ready before the decoder sees a byte: Qt's handlers read text
    // chunks and comments while they read the header.
    Prepared prepared;
    switch (signature->kind) {
    case Kind::Jpeg:
        prepared.jpeg = JpegWalk(*contents).run();
        if (!prepared.jpeg)
            return nullptr;
        prepared.bytes = std::move(prepared.jpeg->decodable);
        break;
    case Kind::Png: {
        std::optional<PngFacts> png = pngWalk(*contents);
        if (!png)
            return nullptr;
        prepared.bytes = std::move(png->decodable);
        prepared.png = true;
        prepared.interlaced = png->interlaced;
        break;
    }
    case Kind::Ico:
    case Kind::Plain:
        prepared.bytes = std::move(*contents);
        break;
    }
    contents.reset();
    prepared.gif = std::string_view(signature->readerFormat) == "gif";

    QBuffer buffer(&prepared.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, signature->readerFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);

    // The header's claim is checked before any pixel memory is allocated.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.isEmpty() || claimed.width() > kMaxSide ||
        claimed.height() > kMaxSide)
        return nullptr;
    const QSize kept = keptSize(claimed);
    // The orientation turns the picture after it is decoded and reduced.
    const QImageIOHandler::Transformations transformation = reader.transformation();
    // Qt's handlers name the format they decode to from the header (a
    // JPEG's is known from its walk).
    const QImage::Format format = prepared.jpeg ? QImage::Format_Invalid : reader.imageFormat();
    const Plan plan = planOf(prepared, claimed, kept, format, transformation);
    if (plan.bytes > kMaxDecodeBytes)
        return nullptr;
    if (plan.decoderReduces && kept != claimed)
        reader.setScaledSize(kept);

    QImage image;
    {
        const AllocationLimit limit(kMaxDecodeBytes);
        if (!reader.read(&image))
            return nullptr;
        if (!plan.decoderReduces && image.size() == claimed && kept != claimed)
            image = reduced(std::move(image), kept);
    }
    const bool turned = transformation & QImageIOHandler::TransformationRotate90;
    if (image.isNull() || image.size() != (turned ? kept.transposed() : kept))
        return nullptr;
    image = pixelsOnly(std::move(image));
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}

} // namespace platform
