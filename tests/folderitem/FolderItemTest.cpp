// Files as the game meets them: folders, children that may not exist, and
// pictures that may be anything but a picture.
#include "platform/FolderItem.h"
#include "platform/ApplicationBundleResources.h"
#include "platform/core/Exceptions.h"

#include "support/ProcessMemory.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <utility>

using platform::FolderItem;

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

struct FileCase {
    const char* label;
    const char* fileName;
    std::function<void(const QString& path)> make; // creates the file at path
    bool loads;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.label;
}

const FileCase kFileCases[] = {
    {"missing", "missing.jpg", [](const QString&) {}, false},
    {"zero_bytes", "empty.jpg", [](const QString& p) { writeFile(p, {}); }, false},
    {"truncated_jpeg", "cut.jpg",
     [](const QString& p) {
         const QByteArray full = encoded("JPEG");
         writeFile(p, full.left(full.size() / 2));
     },
     false},
    {"jpeg_cut_just_before_its_end_marker", "cut2.jpg",
     [](const QString& p) {
         const QByteArray full = encoded("JPEG");
         writeFile(p, full.left(full.size() - 2));
     },
     false},
    // The content decides the format, whatever the name says.
    {"png_under_jpg_name", "png.jpg", [](const QString& p) { writeFile(p, encoded("PNG")); }, true},
    {"gif_under_jpg_name", "gif.jpg",
     [](const QString& p) { writeFile(p, gifOf(QImage::fromData(encoded("PNG")))); }, true},
    {"bmp_under_jpg_name", "bmp.jpg", [](const QString& p) { writeFile(p, encoded("BMP")); }, true},
    {"pbm_under_jpg_name", "pbm.jpg", [](const QString& p) { writeFile(p, encoded("PBM")); }, true},
    {"pgm_under_jpg_name", "pgm.jpg", [](const QString& p) { writeFile(p, encoded("PGM")); }, true},
    {"ppm_under_jpg_name", "ppm.jpg", [](const QString& p) { writeFile(p, encoded("PPM")); }, true},
    {"ico_under_jpg_name", "ico.jpg", [](const QString& p) { writeFile(p, encoded("ICO")); }, true},
    // Text formats that Qt reads too, and SVG, are no pictures here.
    {"xpm_under_jpg_name", "xpm.jpg", [](const QString& p) { writeFile(p, textPicture("XPM")); },
     false},
    {"xbm_under_jpg_name", "xbm.jpg", [](const QString& p) { writeFile(p, textPicture("XBM")); },
     false},
    {"svg_under_jpg_name", "svg.jpg",
     [](const QString& p) {
         writeFile(p, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"160\" height=\"120\">"
                      "<rect width=\"160\" height=\"120\" fill=\"red\"/></svg>\n");
     },
     false},
    {"text_under_jpg_name", "text.jpg",
     [](const QString& p) { writeFile(p, "not a picture at all\n"); }, false},
    {"corrupt_header", "corrupt.jpg",
     [](const QString& p) {
         QByteArray bytes = encoded("JPEG");
         for (qsizetype i = 2; i < 64; ++i)
             bytes[i] = char(0x5A);
         writeFile(p, bytes);
     },
     false},
    // Baseline scan data holds at least two bits a block: 4 KB cannot code
    // the blocks of 9000 x 9000 pixels, and libjpeg would draw them grey.
    {"header_claiming_9000_square", "lies.jpg",
     [](const QString& p) { writeFile(p, withClaimedSize(encoded("JPEG"), 9000, 9000)); }, false},
    {"progressive_header_claiming_9000_square", "lies2.jpg",
     [](const QString& p) {
         writeFile(p, withClaimedSize(progressiveJpeg(kPictureSize), 9000, 9000));
     },
     false},
    {"header_claiming_65500_square", "huge.jpg",
     [](const QString& p) { writeFile(p, withClaimedSize(encoded("JPEG"), 65500, 65500)); }, false},
    // Small enough in memory, but wider than any picture we accept; libjpeg
    // would fill the missing rows with grey and call it a picture.
    {"header_claiming_20000_wide", "wide.jpg",
     [](const QString& p) { writeFile(p, withClaimedSize(encoded("JPEG"), 20000, 8)); }, false},
    {"folder_named_like_a_picture", "x.jpg", [](const QString& p) { QDir().mkpath(p); }, false},
    {"fifo_named_like_a_picture", "fifo.jpg",
     [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
     false},
    {"file_beyond_the_size_limit", "big.jpg",
     [](const QString& p) {
         // A valid JPEG padded with zeros past the limit: sparse, so cheap.
         writeFile(p, encoded("JPEG"));
         QFile file(p);
         ASSERT_TRUE(file.resize(FolderItem::kMaxFileBytes + 1));
     },
     false},
    {"jpeg_under_png_name", "jpeg.png", [](const QString& p) { writeFile(p, encoded("JPEG")); },
     true},
    {"jpeg_under_unknown_extension", "picture.txt",
     [](const QString& p) { writeFile(p, encoded("JPEG")); }, true},
    {"truncated_png", "cut.png",
     [](const QString& p) {
         const QByteArray full = encoded("PNG");
         writeFile(p, full.left(full.size() - 20));
     },
     false},
    {"valid_jpeg", "good.jpg", [](const QString& p) { writeFile(p, encoded("JPEG")); }, true},
    {"valid_jpeg_with_upper_case_extension", "good.JPEG",
     [](const QString& p) { writeFile(p, encoded("JPEG")); }, true},
    {"valid_jpeg_with_trailing_zero_padding", "padded.jpg",
     [](const QString& p) { writeFile(p, encoded("JPEG") + QByteArray(16, '\0')); }, true},
    // Cameras and editors append data after the end marker: maker notes, a
    // second picture, a video.
    {"jpeg_with_11_bytes_after_its_end", "trailer.jpg",
     [](const QString& p) { writeFile(p, encoded("JPEG") + "hello world"); }, true},
    {"jpeg_followed_by_a_larger_jpeg", "two.jpg",
     [](const QString& p) { writeFile(p, encoded("JPEG") + encoded("JPEG", QSize(320, 240))); },
     true},
    {"jpeg_followed_by_marker_like_bytes", "video.jpg",
     [](const QString& p) {
         writeFile(p, encoded("JPEG") + QByteArray("\xFF\xDA\x00\x08\xFF\xD8\xFF\xC0\x00", 9) +
                          QByteArray(4096, '\x5A'));
     },
     true},
    {"valid_png", "good.png", [](const QString& p) { writeFile(p, encoded("PNG")); }, true},
    {"png_with_bytes_after_its_end", "trailer.png",
     [](const QString& p) { writeFile(p, pngWithTrailer()); }, true},
};

class OpenAsPicture : public ::testing::TestWithParam<FileCase> {};

TEST_P(OpenAsPicture, GivesAPictureOnlyForAReadablePicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FileCase& c = GetParam();
    const FolderItem item = FolderItem(dir.path()).Child(QString::fromLatin1(c.fileName));
    c.make(item.Path());
    if (testing::Test::HasFatalFailure())
        return;

    const platform::PictureRef picture = item.OpenAsPicture();
    if (c.loads) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), kPictureSize);
        EXPECT_EQ(picture->Width(), kPictureSize.width());
        EXPECT_EQ(picture->Height(), kPictureSize.height());
        EXPECT_TRUE(picture->image().textKeys().isEmpty());
    } else {
        EXPECT_EQ(picture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPicture, ::testing::ValuesIn(kFileCases),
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
    const int side = FolderItem::kMaxPictureSide;
    return size.width() <= side && size.height() <= side
               ? size
               : size.scaled(side, side, Qt::KeepAspectRatio);
}

const ScanCase kScanCases[] = {
    {"progressive_jpeg", [] { return progressiveJpeg(kPictureSize); }, kPictureSize, true},
    {"progressive_jpeg_of_two_megapixels",
     [] { return progressiveJpeg(kTwoMegapixels, JpegContent::Flat); }, kTwoMegapixels, true},
    {"as_many_scans_as_allowed",
     [] { return withScans(progressiveJpeg(kSmall), FolderItem::kMaxJpegScans); }, kSmall, true},
    {"one_scan_more_than_allowed",
     [] { return withScans(progressiveJpeg(kSmall), FolderItem::kMaxJpegScans + 1); }, kSmall,
     false},
    {"one_scan_too_many_behind_fill_bytes",
     [] { return withScans(progressiveJpeg(kSmall), FolderItem::kMaxJpegScans + 1, 3); }, kSmall,
     false},
    // Scan markers inside a comment are text, not scans.
    {"comment_full_of_scan_markers",
     [] {
         const QByteArray markers = QByteArray("\xFF\xDA").repeated(2 * FolderItem::kMaxJpegScans);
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
     [] { return arithmeticRefinementBomb(QSize(1024, 1024), FolderItem::kMaxJpegScans); },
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

class OpenAsPictureScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(OpenAsPictureScans, RefusesAJpegWithMoreScansThanTheLimitsAllow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScanCase& c = GetParam();
    const QByteArray bytes = c.make();
    ASSERT_FALSE(bytes.isEmpty());
    QByteArray header = bytes;
    QBuffer buffer(&header);
    ASSERT_EQ(QImageReader(&buffer, "jpeg").size(), c.size) << "not the picture it claims to be";
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("scans.jpg"));
    writeFile(item.Path(), bytes);

    const platform::PictureRef picture = item.OpenAsPicture();
    if (c.loads) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), keptSizeOf(c.size));
    } else {
        EXPECT_EQ(picture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPictureScans, ::testing::ValuesIn(kScanCases),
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

// Opens `bytes` as the file `name` in a folder of its own.
platform::PictureRef openBytes(const QByteArray& bytes, const QString& name = "picture.jpg") {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(name);
    writeFile(item.Path(), bytes);
    return item.OpenAsPicture();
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

class OpenAsPictureDense : public ::testing::TestWithParam<DenseCase> {};

TEST_P(OpenAsPictureDense, IsShownOnlyWhenItsDataDecodesQuickly) {
    const DenseCase& c = GetParam();
    QByteArray jpeg = noiseJpeg(c.size, c.grey, c.progressive);
    if (c.arithmetic)
        jpeg = jpegtran(jpeg, {QStringLiteral("-arithmetic")});
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_LE(jpeg.size(), FolderItem::kMaxFileBytes);
    const platform::PictureRef picture = openBytes(jpeg);
    if (c.loads) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), keptSizeOf(c.size));
    } else {
        EXPECT_EQ(picture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPictureDense, ::testing::ValuesIn(kDenseCases),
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

class OpenAsPictureOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OpenAsPictureOrientation, ShowsThePhotoTheWayUp) {
    const OrientationCase& c = GetParam();
    const platform::PictureRef picture =
        openBytes(withExifOrientation(jpegOf(halves(c.stored)), c.orientation));
    ASSERT_NE(picture, nullptr);
    const QImage& image = picture->image();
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

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPictureOrientation, ::testing::ValuesIn(kOrientationCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A picture larger than kMaxPictureSide is kept reduced to fit, whatever
// its format; the colours stay where they were.
TEST(OpenAsPictureKeptSize, ALargePictureIsKeptReducedToFitItsAspectKept) {
    const QImage large = halves(QSize(3000, 2000));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    for (const auto& [format, bytes] : {std::pair{"jpeg", jpegOf(large)}, std::pair{"png", png}}) {
        SCOPED_TRACE(format);
        const platform::PictureRef picture = openBytes(bytes);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->image().size(), QSize(1024, 682));
        EXPECT_TRUE(isRed(picture->image().pixel(200, 340)));
        EXPECT_TRUE(isBlue(picture->image().pixel(800, 340)));
    }
}

// What a file says beside its pixels stays with the file: Qt would keep
// every JPEG comment and PNG text chunk as text on the picture. A 32 MiB
// file of 511 comments of 64 KiB, each different, kept 67 MB of text.
TEST(OpenAsPictureText, CommentsAreNotKeptNorDecoded) {
    const QByteArray padded = withComments(encoded("JPEG"), 511, 65533);
    ASSERT_LE(padded.size(), FolderItem::kMaxFileBytes);
    ASSERT_GT(padded.size(), FolderItem::kMaxFileBytes - 1024 * 1024);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("comments.jpg"));
    writeFile(item.Path(), padded);

    const std::int64_t heapBefore = heapInUse();
    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    const platform::PictureRef picture = item.OpenAsPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().size(), kPictureSize);
    EXPECT_TRUE(picture->image().textKeys().isEmpty()) << picture->image().textKeys().size();
    constexpr std::int64_t kMiB = 1024 * 1024;
    EXPECT_LT(heapInUse() - heapBefore, 1 * kMiB) << "memory kept with the picture";
    // The file is read whole (32 MiB); nothing more of its size is made.
    EXPECT_LT(statusBytes("VmHWM") - peakBefore, 40 * kMiB) << "memory taken to read it";
}

TEST(OpenAsPictureText, PngTextChunksAreNotKept) {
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

    const platform::PictureRef picture = openBytes(png);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().size(), kPictureSize);
    EXPECT_TRUE(picture->image().textKeys().isEmpty());
}

// A progressive JPEG keeps its coefficients for the whole picture while it
// is decoded, however small it is decoded: 2 bytes for each of 64 per 8x8
// block of each component. A 25-megapixel photo in full colour with the
// standard progression takes 144 MiB and is shown; one of 100 megapixels
// would take 572 MiB and is refused before any of it is decoded.
TEST(OpenAsPictureDecodeLimits, ALargeProgressivePhotoIsShownAndALargerOneRefusedUndecoded) {
    const QSize photo(6144, 4096);
    const platform::PictureRef shown =
        openBytes(builtJpeg({photo, 3, JpegCoding::Huffman, true, standardProgression()}));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image().size(), QSize(1024, 682));

    const QByteArray larger =
        builtJpeg({QSize(10000, 10000), 3, JpegCoding::Huffman, true, standardProgression()});
    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    EXPECT_EQ(openBytes(larger), nullptr);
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

class OpenAsPicturePeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(OpenAsPicturePeak, TakesNoMoreMemoryThanCounted) {
    const PeakCase& c = GetParam();
    const QByteArray bytes = c.make();
    ASSERT_LE(bytes.size(), FolderItem::kMaxFileBytes);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("picture.jpg"));
    writeFile(item.Path(), bytes);

    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    const platform::PictureRef picture = item.OpenAsPicture();
    const std::int64_t peak = statusBytes("VmHWM") - peakBefore;
    if (c.shown.isEmpty()) {
        EXPECT_EQ(picture, nullptr);
    } else {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), c.shown);
    }
    // AddressSanitizer's shadow and quarantine count too.
    if (!underAddressSanitizer()) {
        EXPECT_LT(peak, c.peakMiB * 1024 * 1024) << "memory taken to read it";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPicturePeak, ::testing::ValuesIn(kPeakCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OpenAsPictureUnreadable, FileWithoutReadPermissionGivesNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("locked.jpg"));
    writeFile(item.Path(), encoded("JPEG"));
    ASSERT_TRUE(QFile::setPermissions(item.Path(), QFileDevice::Permissions{}));
    QFile probe(item.Path());
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(item.OpenAsPicture(), nullptr);
}

// Each of the twelve pictures is read whole into memory: reading must take
// memory for what the file holds, not for the largest file it may hold.
TEST(FolderItemContents, TakesMemoryForWhatTheFileHoldsNotForTheLimit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("small.jpg"));
    const QByteArray written = encoded("JPEG");
    writeFile(item.Path(), written);

    const std::optional<QByteArray> read = item.Contents();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, written);
    EXPECT_LE(read->capacity(), written.size() + 64)
        << "reading a file of " << written.size() << " bytes reserved " << read->capacity();
}

TEST(FolderItemContents, ReadsAFileWhoseContentOutgrowsItsMeasuredSize) {
    // The system reports files in /proc as empty, yet they hold text: the
    // measured size is where reading starts, never where it stops.
    const FolderItem item(QStringLiteral("/proc/self/maps"));
    ASSERT_EQ(QFileInfo(item.Path()).size(), 0);
    const std::optional<QByteArray> read = item.Contents();
    ASSERT_TRUE(read.has_value());
    EXPECT_GT(read->size(), 100);
    EXPECT_TRUE(read->contains("[stack]")) << read->left(200).toStdString();
}

TEST(FolderItemContents, ReadsAFileOfExactlyTheLimitAndNothingBeyond) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem atLimit = FolderItem(dir.path()).Child(QStringLiteral("limit.bin"));
    const FolderItem beyond = FolderItem(dir.path()).Child(QStringLiteral("beyond.bin"));
    for (const auto& [item, size] :
         {std::pair{atLimit, FolderItem::kMaxFileBytes}, {beyond, FolderItem::kMaxFileBytes + 1}}) {
        QFile file(item.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse, so cheap
    }
    const std::optional<QByteArray> read = atLimit.Contents();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), FolderItem::kMaxFileBytes);
    EXPECT_EQ(beyond.Contents(), std::nullopt);
}

TEST(FolderItemContents, IsNothingForWhatIsNoRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem folder(dir.path());
    EXPECT_EQ(folder.Contents(), std::nullopt);
    EXPECT_EQ(folder.Child(QStringLiteral("missing")).Contents(), std::nullopt);
    const FolderItem fifo = folder.Child(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo.Path()).constData(), 0600), 0);
    EXPECT_EQ(fifo.Contents(), std::nullopt);
    EXPECT_EQ(FolderItem(QStringLiteral("/dev/zero")).Contents(), std::nullopt);
    const FolderItem empty = folder.Child(QStringLiteral("empty"));
    writeFile(empty.Path(), {});
    EXPECT_EQ(empty.Contents(), QByteArray());
}

TEST(FolderItemChild, NamesTheFileInsideTheFolderWhetherOrNotItExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem folder(dir.path());
    writeFile(dir.filePath(QStringLiteral("there.jpg")), "x");

    const FolderItem there = folder.Child(QStringLiteral("there.jpg"));
    const FolderItem absent = folder.Child(QStringLiteral("absent.jpg"));
    EXPECT_EQ(there.Path(), QDir(dir.path()).filePath(QStringLiteral("there.jpg")));
    EXPECT_EQ(absent.Path(), QDir(dir.path()).filePath(QStringLiteral("absent.jpg")));
    EXPECT_TRUE(there.Exists());
    EXPECT_FALSE(there.IsFolder());
    EXPECT_FALSE(absent.Exists());
    EXPECT_TRUE(folder.IsFolder());
}

// Each test leaves the normal lookup in place for the next.
class ApplicationBundleResources : public ::testing::Test {
protected:
    void TearDown() override { platform::SetApplicationBundleResourcesForTesting(std::nullopt); }
};

TEST_F(ApplicationBundleResources, IsTheResourcesFolderBesideTheExecutablesFolder) {
    const QString expected =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
    const std::optional<FolderItem> folder = platform::GetApplicationBundleResources();
    if (!QFileInfo(expected).isDir()) {
        EXPECT_FALSE(folder.has_value());
        return;
    }
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->Path(), expected);
}

TEST_F(ApplicationBundleResources, IsNothingUntilTheFolderExistsAndFoundOnceItDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString resources = dir.filePath(QStringLiteral("Resources"));
    platform::SetApplicationBundleResourcesForTesting(resources);

    EXPECT_FALSE(platform::GetApplicationBundleResources().has_value());
    ASSERT_TRUE(QDir().mkdir(resources));
    const std::optional<FolderItem> folder = platform::GetApplicationBundleResources();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->Path(), resources);
}

TEST_F(ApplicationBundleResources, AFileNamedResourcesIsNoFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString resources = dir.filePath(QStringLiteral("Resources"));
    writeFile(resources, "x");
    platform::SetApplicationBundleResourcesForTesting(resources);
    EXPECT_FALSE(platform::GetApplicationBundleResources().has_value());
}

} // namespace
