// Files as the game meets them: folders, children that may not exist, and
// pictures that may be anything but a picture.
#include "platform/FolderItem.h"
#include "platform/ApplicationBundleResources.h"
#include "platform/core/Exceptions.h"

#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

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
    {"png_under_jpg_name", "png.jpg", [](const QString& p) { writeFile(p, encoded("PNG")); },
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
     false},
    {"jpeg_under_unknown_extension", "picture.txt",
     [](const QString& p) { writeFile(p, encoded("JPEG")); }, false},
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
    {"valid_png", "good.png", [](const QString& p) { writeFile(p, encoded("PNG")); }, true},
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
    } else {
        EXPECT_EQ(picture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAsPicture, ::testing::ValuesIn(kFileCases),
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
