// The twelve picture items: loaded once, kept, retried while missing, each on
// its own; and the pictures the game ships.
#include "window/PictureItems.h"
#include "platform/ApplicationBundleResources.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// Creates the resources folder with a picture for every item.
void writePictures(const QString& resources) {
    ASSERT_TRUE(QDir().mkpath(resources));
    for (const Row& row : kRows)
        writeJpeg(pictureFile(resources, row), QSize(30, 20));
}

// Every test starts from untouched items and a resources folder of its own
// (dir/Resources, not yet created).
class PictureItems : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        resources_ = dir_.filePath(QStringLiteral("Resources"));
        platform::SetApplicationBundleResourcesForTesting(resources_);
        pics::resetPictureItemsForTesting();
    }
    void TearDown() override {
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

const Unreadable kUnreadable[] = {
    {"NoResourcesFolder", [](const QString&) {}, writePictures},
    {"FileThatIsNoPicture",
     [](const QString& resources) {
         ASSERT_TRUE(QDir().mkpath(resources));
         for (const Row& row : kRows)
             writeFile(pictureFile(resources, row), "no picture\n");
     },
     [](const QString& resources) {
         for (const Row& row : kRows)
             ASSERT_TRUE(QFile::remove(pictureFile(resources, row)));
         writePictures(resources);
     }},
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

TEST(ShippedPictures, EveryItemLoadsItsPictureAtItsWellsSize) {
    platform::SetApplicationBundleResourcesForTesting(std::nullopt);
    pics::resetPictureItemsForTesting();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const platform::PictureRef picture = row.item();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), row.shippedSize);
    }
    pics::resetPictureItemsForTesting();
}

} // namespace
