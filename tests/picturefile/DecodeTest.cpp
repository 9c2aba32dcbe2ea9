// A picture file's bytes as the reader meets them: any format under any
// content, cut, lying about its size, built to cost the decoder time or
// memory, or a photo as a camera writes it. Each is read as its content
// says, within the limits, or refused.
#include "platform/picturefile/Decode.h"
#include "platform/picturefile/Limits.h"

#include "support/ProcessMemory.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace picturefile = platform::picturefile;

namespace {

const QSize kPictureSize(160, 120);

// A picture with detail in every row, so that most of a JPEG's bytes are
// scan data and a cut falls inside it, not in the header.
QByteArray encoded(const char* format, QSize size = kPictureSize) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x ^ y) * 5) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray pngWithTrailer() {
    return encoded("PNG") + "trailing bytes";
}

// Saved as Qt writes `format`, as text.
QByteArray textPicture(const char* format) {
    const QByteArray bytes = encoded(format, QSize(16, 12));
    EXPECT_FALSE(bytes.isEmpty()) << format;
    return bytes;
}

// What `bytes` decode to, given as reading a file gives them: a copy of
// their own, which counts in what decoding takes.
QImage decoded(const QByteArray& bytes) {
    return picturefile::decode(QByteArray(bytes.constData(), bytes.size()));
}

struct ByteCase {
    const char* label;
    std::function<QByteArray()> make;
    bool loads;
};

void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.label;
}

const ByteCase kByteCases[] = {
    {"zero_bytes", [] { return QByteArray(); }, false},
    {"truncated_jpeg",
     [] {
         const QByteArray full = encoded("JPEG");
         return full.left(full.size() / 2);
     },
     false},
    {"jpeg_cut_just_before_its_end_marker",
     [] {
         const QByteArray full = encoded("JPEG");
         return full.left(full.size() - 2);
     },
     false},
    // The content decides the format.
    {"gif", [] { return gifOf(QImage::fromData(encoded("PNG"))); }, true},
    {"bmp", [] { return encoded("BMP"); }, true},
    {"pbm", [] { return encoded("PBM"); }, true},
    {"pgm", [] { return encoded("PGM"); }, true},
    {"ppm", [] { return encoded("PPM"); }, true},
    {"ico", [] { return encoded("ICO"); }, true},
    // Text formats that Qt reads too, and SVG, are no pictures here.
    {"xpm", [] { return textPicture("XPM"); }, false},
    {"xbm", [] { return textPicture("XBM"); }, false},
    {"svg",
     [] {
         return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\">"
                           "<rect width=\"160\" height=\"120\" fill=\"red\"/></svg>\n");
     },
     false},
    {"text", [] { return QByteArray("not a picture at all\n"); }, false},
    {"corrupt_header",
     [] {
         QByteArray bytes = encoded("JPEG");
         for (qsizetype i = 2; i < 64; ++i)
             bytes[i] = char(0x5A);
         return bytes;
     },
     false},
    // Baseline scan data holds at least two bits a block: 4 KB cannot code
    // the blocks of 9000 x 9000 pixels, and libjpeg would draw them grey.
    {"header_claiming_9000_square", [] { return withClaimedSize(encoded("JPEG"), 9000, 9000); },
     false},
    {"progressive_header_claiming_9000_square",
     [] { return withClaimedSize(progressiveJpeg(kPictureSize), 9000, 9000); }, false},
    {"header_claiming_65500_square", [] { return withClaimedSize(encoded("JPEG"), 65500, 65500); },
     false},
    // Small enough in memory, but wider than any picture we accept; libjpeg
    // would fill the missing rows with grey and call it a picture.
    {"header_claiming_20000_wide", [] { return withClaimedSize(encoded("JPEG"), 20000, 8); },
     false},
    {"truncated_png",
     [] {
         const QByteArray full = encoded("PNG");
         return full.left(full.size() - 20);
     },
     false},
    {"valid_jpeg", [] { return encoded("JPEG"); }, true},
    // A picture followed by zeros is a picture, but not past the file limit.
    {"bytes_beyond_the_size_limit",
     [] {
         QByteArray bytes = encoded("JPEG");
         bytes.resize(picturefile::kMaxFileBytes + 1, '\0');
         return bytes;
     },
     false},
    {"valid_jpeg_with_trailing_zero_padding", [] { return encoded("JPEG") + QByteArray(16, '\0'); },
     true},
    // Cameras and editors append data after the end marker: maker notes, a
    // second picture, a video.
    {"jpeg_with_11_bytes_after_its_end", [] { return encoded("JPEG") + "hello world"; }, true},
    {"jpeg_followed_by_a_larger_jpeg",
     [] { return encoded("JPEG") + encoded("JPEG", QSize(320, 240)); }, true},
    {"jpeg_followed_by_marker_like_bytes",
     [] {
         return encoded("JPEG") + QByteArray("\xFF\xDA\x00\x08\xFF\xD8\xFF\xC0\x00", 9) +
                QByteArray(4096, '\x5A');
     },
     true},
    {"valid_png", [] { return encoded("PNG"); }, true},
    {"png_with_bytes_after_its_end", [] { return pngWithTrailer(); }, true},
};

class Decode : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Decode, GivesAPictureOnlyForAReadablePicture) {
    const ByteCase& c = GetParam();
    const QByteArray bytes = c.make();
    if (testing::Test::HasFatalFailure())
        return;

    const QImage picture = decoded(bytes);
    if (c.loads) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), kPictureSize);
        EXPECT_TRUE(picture.textKeys().isEmpty());
    } else {
        EXPECT_TRUE(picture.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, Decode, ::testing::ValuesIn(kByteCases),
                         [](const auto& info) { return std::string(info.param.label); });

// JPEGs by their number of scans: each scan is a pass of the decoder over
// the whole picture, so a file of a few kilobytes that repeats one scan
// thousands of times would take seconds to minutes. Such a file is refused
// before anything is decoded; a real progressive JPEG still loads.
struct ScanCase {
    const char* label;
    std::function<QByteArray()> make;
    QSize size;
    bool loads;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.label;
}

const QSize kSmall(32, 32);
const QSize kTwoMegapixels(2048, 1024);
const QSize kEightMegapixels(4096, 2048);

// The size a picture of `size` is kept at: at most kMaxPictureSide a side.
QSize keptSizeOf(QSize size) {
    const int side = picturefile::kMaxPictureSide;
    return size.width() <= side && size.height() <= side
               ? size
               : size.scaled(side, side, Qt::KeepAspectRatio);
}

const ScanCase kScanCases[] = {
    {"progressive_jpeg", [] { return progressiveJpeg(kPictureSize); }, kPictureSize, true},
    {"progressive_jpeg_of_two_megapixels",
     [] { return progressiveJpeg(kTwoMegapixels, JpegContent::Flat); }, kTwoMegapixels, true},
    {"as_many_scans_as_allowed",
     [] { return withScans(progressiveJpeg(kSmall), picturefile::kMaxJpegScans); }, kSmall, true},
    {"one_scan_more_than_allowed",
     [] { return withScans(progressiveJpeg(kSmall), picturefile::kMaxJpegScans + 1); }, kSmall,
     false},
    {"one_scan_too_many_behind_fill_bytes",
     [] { return withScans(progressiveJpeg(kSmall), picturefile::kMaxJpegScans + 1, 3); }, kSmall,
     false},
    // Scan markers inside a comment are text, not scans.
    {"comment_full_of_scan_markers",
     [] {
         const QByteArray markers = QByteArray("\xFF\xDA").repeated(2 * picturefile::kMaxJpegScans);
         return withComment(progressiveJpeg(kSmall), markers);
     },
     kSmall, true},
    // Within the scan limit, but every repeat of the last scan (the whole AC
    // band of the luma's 131072 blocks, refined, in a few bytes) costs the
    // decoder 86 M steps: 20 scans in all are within the cost limit, 100
    // are not.
    {"some_scans_repeated_over_eight_megapixels",
     [] { return withScans(progressiveJpeg(kEightMegapixels, JpegContent::Flat), 20); },
     kEightMegapixels, true},
    {"too_many_scans_for_its_size",
     [] { return withScans(progressiveJpeg(kEightMegapixels, JpegContent::Flat), 100); },
     kEightMegapixels, false},
    // 30 KB that would keep the decoder busy for seconds.
    {"scan_bomb",
     [] { return withScans(progressiveJpeg(QSize(1024, 1024), JpegContent::Flat), 2000); },
     QSize(1024, 1024), false},
    // Arithmetic coding decodes every coefficient of every block in each
    // scan, data or none: 256 scans without data over a megapixel took 1.4 s.
    {"arithmetic_coded_refinement_bomb",
     [] { return arithmeticRefinementBomb(QSize(1024, 1024), picturefile::kMaxJpegScans); },
     QSize(1024, 1024), false},
    {"arithmetic_coded_with_a_few_refinements",
     [] { return arithmeticRefinementBomb(QSize(1024, 1024), 16); }, QSize(1024, 1024), true},
    // Huffman coding lets an end-of-block run skip a block's coefficients
    // in a first scan, but a refinement scan still checks each coefficient
    // of its band: a few bytes per scan that each cost the decoder as much.
    {"huffman_coded_refinement_bomb",
     [] {
         JpegLayout layout{QSize(2048, 2048), 3, JpegCoding::Huffman, true, standardProgression()};
         while (layout.scans.size() < 200)
             layout.scans.push_back({{1}, 1, 63, 1, 0});
         return builtJpeg(layout);
     },
     QSize(2048, 2048), false},
};

class DecodeScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(DecodeScans, RefusesAJpegWithMoreScansThanTheLimitsAllow) {
    const ScanCase& c = GetParam();
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    QByteArray header = bytes;
    QBuffer buffer(&header);
    ASSERT_EQ(QImageReader(&buffer, "jpeg").size(), c.size) << "not the picture it claims to be";

    const QImage picture = decoded(bytes);
    if (c.loads) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), keptSizeOf(c.size));
    } else {
        EXPECT_TRUE(picture.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, DecodeScans, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JpegScanFixtures, HaveTheScansTheyClaim) {
    const QByteArray plain = progressiveJpeg(kSmall);
    EXPECT_EQ(scanCount(plain), 10);
    EXPECT_EQ(scanCount(withScans(plain, 300)), 300);
}

// The hand-built JPEGs are pictures libjpeg decodes, whatever their coding.
TEST(JpegScanFixtures, BuiltJpegsDecode) {
    const QSize size(64, 48);
    const JpegLayout layouts[] = {
        {size, 3, JpegCoding::Huffman, true, standardProgression()},
        {size, 3, JpegCoding::Huffman, false, {{{1, 2, 3}, 0, 63, 0, 0}}},
        {size, 1, JpegCoding::Huffman, false, {{{1}, 0, 63, 0, 0}}},
    };
    for (const JpegLayout& layout : layouts) {
        const QImage image = QImage::fromData(builtJpeg(layout), "jpeg");
        EXPECT_EQ(image.size(), size);
    }
    const QByteArray bomb = arithmeticRefinementBomb(size, 20);
    EXPECT_EQ(scanCount(bomb), 20);
    EXPECT_EQ(QImage::fromData(bomb, "jpeg").size(), size);
}

// JPEGs as dense as a picture of their size can be (noise at quality 100),
// in both codings, grey and colour, baseline and progressive. Decoding such
// data takes time for each byte of it, arithmetic coding about 100 ns: a
// 2000 x 2000 one took 0.8 s, a 3300 x 3300 one 4 s, where the steps
// counted from the scan headers alone said a tenth of that. The densest
// Huffman-coded ones of that size still decode in a tenth of a second.
struct DenseCase {
    const char* label;
    QSize size;
    bool grey;
    bool progressive;
    bool arithmetic;
    bool loads;
};

void PrintTo(const DenseCase& c, std::ostream* os) {
    *os << c.label;
}

const QSize kDense(2000, 2000);

const DenseCase kDenseCases[] = {
    {"huffman_colour_baseline", kDense, false, false, false, true},
    {"huffman_colour_progressive", kDense, false, true, false, true},
    {"huffman_grey_baseline", kDense, true, false, false, true},
    {"huffman_grey_progressive", kDense, true, true, false, true},
    {"arithmetic_colour_progressive", kDense, false, true, true, false},
    {"arithmetic_grey_baseline", kDense, true, false, true, false},
    {"arithmetic_colour_baseline_of_a_third_megapixel", QSize(600, 600), false, false, true, true},
};

class DecodeDense : public ::testing::TestWithParam<DenseCase> {};

TEST_P(DecodeDense, IsShownOnlyWhenItsDataDecodesQuickly) {
    const DenseCase& c = GetParam();
    QByteArray jpeg = noiseJpeg(c.size, c.grey, c.progressive);
    if (c.arithmetic)
        jpeg = jpegtran(jpeg, {QStringLiteral("-arithmetic")});
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_LE(jpeg.size(), picturefile::kMaxFileBytes);
    const QImage picture = decoded(jpeg);
    if (c.loads) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), keptSizeOf(c.size));
    } else {
        EXPECT_TRUE(picture.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, DecodeDense, ::testing::ValuesIn(kDenseCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A picture whose left half is red and right half blue.
QImage halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

bool isRed(QRgb p) {
    return qRed(p) > 200 && qBlue(p) < 60;
}
bool isBlue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 60;
}

// A phone stores a photo as its sensor saw it and says in EXIF how to turn
// it; the picture is shown turned, also when it is kept reduced.
struct OrientationCase {
    const char* label;
    QSize stored;
    int orientation;
    QSize shown;
    bool redOnTop; // else red is at the bottom; 1 keeps red on the left
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.label;
}

const OrientationCase kOrientationCases[] = {
    {"upright", QSize(80, 40), 1, QSize(80, 40), false},
    {"turned_clockwise", QSize(80, 40), 6, QSize(40, 80), true},
    {"turned_counter_clockwise", QSize(80, 40), 8, QSize(40, 80), false},
    {"large_turned_clockwise", QSize(3000, 2000), 6, QSize(682, 1024), true},
    {"large_turned_counter_clockwise", QSize(3000, 2000), 8, QSize(682, 1024), false},
};

class DecodeOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(DecodeOrientation, ShowsThePhotoTheWayUp) {
    const OrientationCase& c = GetParam();
    const QImage image = decoded(withExifOrientation(jpegOf(halves(c.stored)), c.orientation));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), c.shown);
    const int w = image.width(), h = image.height();
    if (c.orientation == 1) {
        EXPECT_TRUE(isRed(image.pixel(w / 4, h / 2)));
        EXPECT_TRUE(isBlue(image.pixel(3 * w / 4, h / 2)));
        return;
    }
    const QRgb top = image.pixel(w / 2, h / 4);
    const QRgb bottom = image.pixel(w / 2, 3 * h / 4);
    EXPECT_TRUE(c.redOnTop ? isRed(top) : isBlue(top)) << std::hex << top;
    EXPECT_TRUE(c.redOnTop ? isBlue(bottom) : isRed(bottom)) << std::hex << bottom;
}

INSTANTIATE_TEST_SUITE_P(Bytes, DecodeOrientation, ::testing::ValuesIn(kOrientationCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A picture larger than kMaxPictureSide is kept reduced to fit, whatever
// its format; the colours stay where they were.
TEST(DecodeKeptSize, ALargePictureIsKeptReducedToFitItsAspectKept) {
    const QImage large = halves(QSize(3000, 2000));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    for (const auto& [format, bytes] : {std::pair{"jpeg", jpegOf(large)}, std::pair{"png", png}}) {
        SCOPED_TRACE(format);
        const QImage picture = decoded(bytes);
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.size(), QSize(1024, 682));
        EXPECT_TRUE(isRed(picture.pixel(200, 340)));
        EXPECT_TRUE(isBlue(picture.pixel(800, 340)));
    }
}

// What a file says beside its pixels stays with the file: Qt would keep
// every JPEG comment and PNG text chunk as text on the picture. A 32 MiB
// file of 511 comments of 64 KiB, each different, kept 67 MB of text.
TEST(DecodeText, CommentsAreNotKeptNorDecoded) {
    const QByteArray padded = withComments(encoded("JPEG"), 511, 65533);
    ASSERT_LE(padded.size(), picturefile::kMaxFileBytes);
    ASSERT_GT(padded.size(), picturefile::kMaxFileBytes - 1024 * 1024);

    const std::int64_t heapBefore = heapInUse();
    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    const QImage picture = decoded(padded);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), kPictureSize);
    EXPECT_TRUE(picture.textKeys().isEmpty()) << picture.textKeys().size();
    constexpr std::int64_t kMiB = 1024 * 1024;
    EXPECT_LT(heapInUse() - heapBefore, 1 * kMiB) << "memory kept with the picture";
    // The file is read whole (32 MiB); nothing more of its size is made.
    EXPECT_LT(statusBytes("VmHWM") - peakBefore, 40 * kMiB) << "memory taken to read it";
}

TEST(DecodeText, PngTextChunksAreNotKept) {
    QImage image = QImage::fromData(encoded("PNG"));
    image.setText(QStringLiteral("Title"), QStringLiteral("short"));
    image.setText(QStringLiteral("Comment"), QString(5000, QLatin1Char('x')));
    image.setText(QStringLiteral("Author"), QStringLiteral("名前"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    for (const char* chunk : {"tEXt", "zTXt", "iTXt"})
        ASSERT_TRUE(png.contains(chunk)) << "the fixture lacks a " << chunk << " chunk";
    ASSERT_EQ(QImage::fromData(png).textKeys().size(), 3);

    const QImage picture = decoded(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), kPictureSize);
    EXPECT_TRUE(picture.textKeys().isEmpty());
}

// A progressive JPEG keeps its coefficients for the whole picture while it
// is decoded, however small it is decoded: 2 bytes for each of 64 per 8x8
// block of each component. A 25-megapixel photo in full colour with the
// standard progression takes 144 MiB and is shown; one of 100 megapixels
// would take 572 MiB and is refused before any of it is decoded.
TEST(DecodeLimits, ALargeProgressivePhotoIsShownAndALargerOneRefusedUndecoded) {
    const QSize photo(6144, 4096);
    const QImage shown =
        decoded(builtJpeg({photo, 3, JpegCoding::Huffman, true, standardProgression()}));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(1024, 682));

    const QByteArray larger =
        builtJpeg({QSize(10000, 10000), 3, JpegCoding::Huffman, true, standardProgression()});
    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    EXPECT_TRUE(decoded(larger).isNull());
    EXPECT_LT(statusBytes("VmHWM") - peakBefore, 32 * 1024 * 1024);
}

// What reading a picture may take is counted before its pixels are decoded,
// as the decoder really takes it: the whole picture at the size the decoder
// writes it (8 bytes a pixel for a 16-bit PNG), a copy of it where Qt's
// smooth reduction needs another format, and what the file brings that the
// decoder keeps. Flat files of a few hundred kilobytes that once took 600 MB
// to 3.9 GB are refused before their pixels, or read within the bound.
struct PeakCase {
    const char* label;
    std::function<QByteArray()> make;
    QSize shown;          // empty: refused
    std::int64_t peakMiB; // the most reading it may raise the peak memory
};

void PrintTo(const PeakCase& c, std::ostream* os) {
    *os << c.label;
}

const QSize kIcon(256, 256);
const QSize kLarge(3000, 2000);

const PeakCase kPeakCases[] = {
    // An icon's PNG goes to the PNG reader with its text: 20 compressed
    // chunks of 7.7 MB each took 0.8 GB (100 took 3.9 GB and 8 s).
    {"icon_whose_png_holds_compressed_text",
     [] { return icoHolding(withCompressedTexts(flatPng({kIcon}), 20, 7'700'000), kIcon); }, kIcon,
     16},
    // ... and with no limit: the directory says 256 a side.
    {"icon_whose_png_is_16_bit_7000_square",
     [] {
         return icoHolding(flatPng({QSize(7000, 7000), 16, 6}), kIcon);
     },
     {},
     16},
    {"png_16_bit_7000_square",
     [] {
         return flatPng({QSize(7000, 7000), 16, 6});
     },
     {},
     16},
    {"png_interlaced_10000_square",
     [] {
         return flatPng({QSize(10000, 10000), 8, 6, true});
     },
     {},
     16},
    {"bmp_rle8_10000_square", [] { return flatRle8Bmp(QSize(10000, 10000)); }, {}, 16},
    // Within the limits: the whole picture (48, 24 and 6 MB) and the
    // reduced one, without a copy where the conversion keeps the pixel size.
    {"png_16_bit",
     [] {
         return flatPng({kLarge, 16, 6});
     },
     QSize(1024, 682), 64},
    {"png_interlaced",
     [] {
         return flatPng({kLarge, 8, 6, true});
     },
     QSize(1024, 682), 36},
    {"bmp_rle8", [] { return flatRle8Bmp(kLarge); }, QSize(1024, 682), 40},
    // Qt's JPEG handler keeps every APP1 segment, appended, beside libjpeg's
    // copy: 32 MiB of them took 96 MB on top of the file.
    {"jpeg_with_32_MiB_of_app1_segments",
     [] { return withSegments(encoded("JPEG"), 0xE1, 511, 65533); }, kPictureSize, 40},
};

class DecodePeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(DecodePeak, TakesNoMoreMemoryThanCounted) {
    const PeakCase& c = GetParam();
    const QByteArray bytes = c.make();
    ASSERT_LE(bytes.size(), picturefile::kMaxFileBytes);

    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    const QImage picture = decoded(bytes);
    const std::int64_t peak = statusBytes("VmHWM") - peakBefore;
    if (c.shown.isEmpty()) {
        EXPECT_TRUE(picture.isNull());
    } else {
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.shown);
    }
    // AddressSanitizer's shadow and quarantine count too.
    if (!underAddressSanitizer()) {
        EXPECT_LT(peak, c.peakMiB * 1024 * 1024) << "memory taken to read it";
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, DecodePeak, ::testing::ValuesIn(kPeakCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
