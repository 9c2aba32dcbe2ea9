// The twelve picture items: loaded once, kept, retried while missing, each on
// its own; and the pictures the game ships, as the window's wells show them.
#include "window/PictureItems.h"
#include "platform/ApplicationBundleResources.h"
#include "platform/ImageWell.h"
#include "platform/core/Utf8.h"
#include "platform/picturefile/Limits.h"
#include "support/GuiTest.h"
#include "support/ProcessMemory.h"
#include "support/TestFiles.h"
#include "window/ControlTable.h"
#include "window/mein.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace pics = window::pictures;

namespace {

struct Row {
    const char* name;
    pics::PictureItem item;
    QSize shippedSize; // the size of the image well that shows it
};

const QSize kWell(126, 114);
const Row kRows[] = {
    {"isyuto", &pics::isyuto, kWell},       {"girudesu", &pics::girudesu, QSize(229, 121)},
    {"garahad", &pics::garahad, kWell},     {"kurea", &pics::kurea, kWell},
    {"zarumek", &pics::zarumek, kWell},     {"rudora", &pics::rudora, kWell},
    {"adon", &pics::adon, kWell},           {"boinsan", &pics::boinsan, kWell},
    {"kisaku", &pics::kisaku, kWell},       {"ririsu", &pics::ririsu, kWell},
    {"kihatiroo", &pics::kihatiroo, kWell}, {"saki", &pics::saki, kWell},
};

constexpr std::int64_t kMiB = 1024 * 1024;

QString fileNameOf(const Row& row) {
    return QString::fromLatin1(row.name) + QStringLiteral(".jpg");
}

QString pictureFile(const QString& resources, const Row& row) {
    return resources + QLatin1Char('/') + fileNameOf(row);
}

void writeJpeg(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "JPEG"));
}

// A photo-like JPEG: smooth gradients in every row and column.
void writePhoto(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), (x + y) % 256);
    }
    ASSERT_TRUE(image.save(path, "JPEG"));
}

// Creates the resources folder with a picture for every item.
void writePictures(const QString& resources) {
    ASSERT_TRUE(QDir().mkpath(resources));
    for (const Row& row : kRows)
        writeJpeg(pictureFile(resources, row), QSize(30, 20));
}

// Every test starts from untouched items and a resources folder of its own
// (dir/Resources, not yet created).
class PictureItems : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        ASSERT_TRUE(dir_.isValid());
        resources_ = dir_.filePath(QStringLiteral("Resources"));
        platform::SetApplicationBundleResourcesForTesting(resources_);
        pics::resetPictureItemsForTesting();
    }
    void TearDown() override {
        GuiTest::TearDown();
        platform::SetApplicationBundleResourcesForTesting(std::nullopt);
        pics::resetPictureItemsForTesting();
    }
    void makeResources() { ASSERT_TRUE(QDir().mkpath(resources_)); }
    QString file(const Row& row) const { return pictureFile(resources_, row); }

    QTemporaryDir dir_;
    QString resources_;
};

TEST_F(PictureItems, LoadedPictureIsKeptEvenAfterItsFileAndFolderAreGone) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        makeResources();
        writeJpeg(file(row), QSize(30, 20));
        const platform::PictureRef first = row.item();
        ASSERT_NE(first, nullptr);

        ASSERT_TRUE(QDir(resources_).removeRecursively());
        const platform::PictureRef second = row.item();
        EXPECT_EQ(second.get(), first.get());
    }
}

TEST_F(PictureItems, LoadedPictureIsNotReadAgainWhenItsFileChanges) {
    makeResources();
    writeJpeg(file(kRows[0]), QSize(30, 20));
    const platform::PictureRef first = pics::isyuto();
    ASSERT_NE(first, nullptr);
    writeJpeg(file(kRows[0]), QSize(50, 40));
    EXPECT_EQ(pics::isyuto().get(), first.get());
    EXPECT_EQ(first->image().size(), QSize(30, 20));
}

// A way for every picture to be unreadable, and how it is put right; each
// item gives nothing until then and looks again on the next call.
struct Unreadable {
    const char* name;
    void (*makeUnreadable)(const QString& resources);
    void (*repair)(const QString& resources);
};

// Every item's file holds `bytes`.
void writeEveryFile(const QString& resources, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(resources));
    for (const Row& row : kRows)
        writeFile(pictureFile(resources, row), bytes);
}

// Every item's file replaced by a picture.
void replaceWithPictures(const QString& resources) {
    for (const Row& row : kRows)
        ASSERT_TRUE(QFile::remove(pictureFile(resources, row)));
    writePictures(resources);
}

const Unreadable kUnreadable[] = {
    {"NoResourcesFolder", [](const QString&) {}, writePictures},
    {"FileThatIsNoPicture",
     [](const QString& resources) { writeEveryFile(resources, "no picture\n"); },
     replaceWithPictures},
    // A JPEG that repeats one scan far beyond the limit: refused unread.
    {"ScanBomb",
     [](const QString& resources) {
         writeEveryFile(resources, withScans(progressiveJpeg(QSize(30, 20)),
                                             4 * platform::picturefile::kMaxJpegScans));
     },
     replaceWithPictures},
    // Twelve arithmetic-coded JPEGs within the scan limit whose empty
    // refinement scans cost the decoder more than a second each.
    {"ArithmeticScanBomb",
     [](const QString& resources) {
         writeEveryFile(resources, arithmeticRefinementBomb(QSize(1024, 1024),
                                                            platform::picturefile::kMaxJpegScans));
     },
     replaceWithPictures},
};

class PictureItemsRetry : public PictureItems, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(PictureItemsRetry, GivesNothingAndTheNextCallTriesAgain) {
    GetParam().makeUnreadable(resources_);
    ASSERT_FALSE(HasFatalFailure());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.item(), nullptr);
    }
    GetParam().repair(resources_);
    ASSERT_FALSE(HasFatalFailure());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(row.item(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureItemsRetry, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

// Each item stands alone: however large the other pictures are, every
// well gets its own. Three photos of 3000 x 2000 are all shown, each kept
// reduced to fit 1024 pixels a side.
TEST_F(PictureItems, LargePhotosAreAllShownEachKeptReduced) {
    makeResources();
    writePhoto(file(kRows[0]), QSize(3000, 2000));
    for (int i = 1; i < 3; ++i)
        ASSERT_TRUE(QFile::copy(file(kRows[0]), file(kRows[i])));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kRows[i].name);
        const platform::PictureRef picture = kRows[i].item();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), QSize(1024, 682));
    }
}

// Twelve 12-megapixel photos, as phones take them: all twelve shown, and
// what the run keeps of them bounded by the kept size of each (1024 x 768
// at 4 bytes: 3 MiB), not by the photos (46 MiB each decoded whole).
TEST_F(PictureItems, TwelvePhoneSizedPhotosAreAllShownAndKeptSmall) {
    makeResources();
    const QSize photo(4000, 3000);
    writePhoto(file(kRows[0]), photo);
    for (int i = 1; i < std::ssize(kRows); ++i)
        ASSERT_TRUE(QFile::copy(file(kRows[0]), file(kRows[i])));

    const std::int64_t heapBefore = heapInUse();
    ASSERT_NO_FATAL_FAILURE(resetPeakMemory());
    const std::int64_t peakBefore = statusBytes("VmHWM");
    std::vector<platform::PictureRef> kept;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const platform::PictureRef picture = row.item();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), QSize(1024, 768));
        kept.push_back(picture);
    }
    const std::int64_t keptBytes = 12 * std::int64_t{1024} * 768 * 4;
    EXPECT_LT(heapInUse() - heapBefore, keptBytes + 2 * kMiB);
    // The sanitizer keeps what was freed resident for a while.
    if (!underAddressSanitizer()) {
        EXPECT_LT(statusBytes("VmHWM") - peakBefore, keptBytes + 24 * kMiB)
            << "a photo was decoded whole on its way to its kept size";
    }
    for (int i = 0; i < std::ssize(kRows); ++i)
        EXPECT_EQ(kRows[i].item().get(), kept[i].get()) << kRows[i].name;
}

// A file padded to the size limit with comments gives its picture and
// nothing more: twelve of them kept 891 MB of comment text for the run.
TEST_F(PictureItems, CommentsInTheFilesAreNotKept) {
    makeResources();
    const QString padded = dir_.filePath(QStringLiteral("padded.jpg"));
    QImage image(126, 114, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPEG"));
    }
    writeFile(padded, withComments(jpeg, 511, 65533));
    for (const Row& row : kRows)
        ASSERT_TRUE(QFile::link(padded, file(row)));

    const std::int64_t heapBefore = heapInUse();
    std::vector<platform::PictureRef> kept;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        kept.push_back(row.item());
        ASSERT_NE(kept.back(), nullptr);
        EXPECT_TRUE(kept.back()->image().textKeys().isEmpty());
    }
    // Twelve pictures of 126 x 114 at 4 bytes: 0.7 MB.
    EXPECT_LT(heapInUse() - heapBefore, 2 * kMiB) << "memory kept with the pictures";
}

TEST_F(PictureItems, EachItemReadsItsOwnFileAndOneMissingFileEmptiesOnlyItsItem) {
    makeResources();
    // A distinct size per file tells which file an item has read.
    auto sizeOf = [](int i) { return QSize(20 + i, 10 + i); };
    for (int i = 0; i < std::ssize(kRows); ++i) {
        if (std::string(kRows[i].name) != "zarumek")
            writeJpeg(file(kRows[i]), sizeOf(i));
    }
    for (int i = 0; i < std::ssize(kRows); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        const pics::PictureItem byName = pics::pictureItemNamed(row.name);
        ASSERT_NE(byName, nullptr);
        const platform::PictureRef picture = row.item();
        EXPECT_EQ(byName().get(), picture.get());
        if (std::string(row.name) == "zarumek") {
            EXPECT_EQ(picture, nullptr);
        } else {
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->image().size(), sizeOf(i));
        }
    }
}

TEST(PictureItemLookup, KnowsExactlyTheTwelveItemNames) {
    ASSERT_EQ(pics::pictureItemNames().size(), std::size(kRows));
    for (const Row& row : kRows)
        EXPECT_NE(pics::pictureItemNamed(row.name), nullptr) << row.name;
    for (const char* name : {"", "Isyuto", "isyuto.jpg", "girudesu1", "ImageWell1"})
        EXPECT_EQ(pics::pictureItemNamed(name), nullptr) << name;
}

// A picture larger than its well is shown reduced to fit, its aspect kept,
// centred: a 3000 x 2000 photo, red on the left and blue on the right, in
// the hero's well of 126 x 114 fills its width and 84 rows in the middle.
TEST_F(PictureItems, TheWindowShowsALargePictureReducedToFitItsWell) {
    writePictures(resources_);
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    for (int y = 0; y < photo.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(photo.scanLine(y)), 1500, qRgb(255, 0, 0));
    ASSERT_TRUE(photo.save(file(kRows[0]), "JPEG", 95));

    window::mein* window = window::mein::implicitInstance();
    ASSERT_NE(window, nullptr);
    auto* well =
        dynamic_cast<platform::ImageWell*>(window->ControlByName(QStringLiteral("ImageWell1")));
    ASSERT_NE(well, nullptr);
    ASSERT_EQ(well->size(), kWell);
    const QImage shown = well->grab().toImage();

    const auto red = [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > 200 && qBlue(p) < 60; };
    const auto blue = [](QRgb p) { return qAlpha(p) == 255 && qBlue(p) > 200 && qRed(p) < 60; };
    // 126 x 84, from row 15 to row 98.
    for (int y : {16, 57, 97}) {
        EXPECT_TRUE(red(shown.pixel(1, y))) << y;
        EXPECT_TRUE(red(shown.pixel(60, y))) << y;
        EXPECT_TRUE(blue(shown.pixel(66, y))) << y;
        EXPECT_TRUE(blue(shown.pixel(124, y))) << y;
    }
    for (int y : {0, 13, 100, 113}) {
        EXPECT_FALSE(red(shown.pixel(30, y)) || blue(shown.pixel(30, y))) << y;
        EXPECT_FALSE(red(shown.pixel(100, y)) || blue(shown.pixel(100, y))) << y;
    }
}

// Every test starts from untouched items that read the pictures the game
// ships.
class ShippedPictures : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        platform::SetApplicationBundleResourcesForTesting(std::nullopt);
        pics::resetPictureItemsForTesting();
    }
    void TearDown() override {
        GuiTest::TearDown();
        pics::resetPictureItemsForTesting();
    }
};

TEST_F(ShippedPictures, EveryItemLoadsItsPictureAtItsWellsSize) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const platform::PictureRef picture = row.item();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), row.shippedSize);
    }
}

// Each well of the real window shows its shipped picture exactly, pixel for
// pixel as the file decodes.
TEST_F(ShippedPictures, EveryWellShowsItsPicturePixelForPixel) {
    const QDir resources(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
    window::mein* window = window::mein::implicitInstance();
    ASSERT_NE(window, nullptr);
    int wells = 0;
    for (const window::ControlRow& row : window::controlTable()) {
        if (row.controlClass != platform::ControlClass::ImageWell)
            continue;
        SCOPED_TRACE(std::string(row.name));
        ++wells;
        auto* well =
            dynamic_cast<platform::ImageWell*>(window->ControlByName(platform::qs(row.name)));
        ASSERT_NE(well, nullptr);
        const QImage file(resources.filePath(platform::qs(row.picture) + QStringLiteral(".jpg")));
        ASSERT_FALSE(file.isNull());
        ASSERT_EQ(well->size(), file.size());
        const QImage shown = well->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == file.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_EQ(wells, std::ssize(kRows));
}

} // namespace
