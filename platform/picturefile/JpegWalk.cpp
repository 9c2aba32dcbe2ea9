#include "platform/picturefile/JpegWalk.h"

#include "platform/picturefile/Bytes.h"
#include "platform/picturefile/Limits.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::picturefile {

namespace {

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
    ByteRanges leftOut_;
};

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
    if (!haveFrame_ || ++scans_ > kMaxJpegScans || at + 1 > data_.size())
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
    if (steps_ > kMaxJpegDecodeSteps)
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
} // namespace

std::optional<JpegFacts> walkJpeg(const QByteArray& data) {
    return JpegWalk(data).run();
}

} // namespace platform::picturefile
