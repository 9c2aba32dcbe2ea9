// Files as the game meets them: folders, children that may not exist, and
// files that may be anything but a picture. What a picture file's bytes
// make is the picture library's (tests/picturefile).
#include "platform/FolderItem.h"
#include "platform/ApplicationBundleResources.h"
#include "platform/picturefile/Limits.h"

#include "support/TestFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <utility>

using platform::FolderItem;
namespace picturefile = platform::picturefile;

namespace {

// Every encoded picture has this size, so each case that loads checks the decoded size against 160
// by 120.
const QSize kPictureSize(160, 120);

// A picture with detail in every row.
QByteArray encoded(const char* format) {
    QImage image(kPictureSize, QImage::Format_RGB32);
    // Each channel follows x or y in its own way, so rows differ and the encoder cannot reduce the
    // picture to one colour: at x 10, y 3 the pixel is red 70, green 33 and blue (10 xor 3 is 9)
    // times 5, that is 45.
    for (int y = 0; y < kPictureSize.height(); ++y)
        for (int x = 0; x < kPictureSize.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x ^ y) * 5) % 256));
    // The buffer writes into bytes and must be open before save can use it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value; a failed save is recorded and the bytes come back as they are.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// One case of the parameterized test: label names it in gtest's output, make builds whatever the
// path should hold (nothing for the missing file), and loads tells whether OpenAsPicture must give
// a picture.
struct FileCase {
    const char* label;
    const char* fileName;
    std::function<void(const QString& path)> make; // creates the file at path
    bool loads;
};

// Lets gtest print a failing case by its label rather than as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.label;
}

// What is and is not a file to read, and names that say nothing of what
// the file holds.
const FileCase kFileCases[] = {
    {"missing", "missing.jpg", [](const QString&) {}, false},
    // The content decides the format, whatever the name says.
    {"png_under_jpg_name", "png.jpg", [](const QString& p) { writeFile(p, encoded("PNG")); }, true},
    {"folder_named_like_a_picture", "x.jpg", [](const QString& p) { QDir().mkpath(p); }, false},
    {"fifo_named_like_a_picture", "fifo.jpg",
     [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
     false},
    {"file_beyond_the_size_limit", "big.jpg",
     [](const QString& p) {
         // A valid JPEG padded with zeros past the limit: sparse, so cheap.
         writeFile(p, encoded("JPEG"));
         QFile file(p);
         // One byte past the limit: the start of the file is still the valid JPEG, so only the
         // size can make it refused.
         ASSERT_TRUE(file.resize(picturefile::kMaxFileBytes + 1));
     },
     false},
    {"jpeg_under_png_name", "jpeg.png", [](const QString& p) { writeFile(p, encoded("JPEG")); },
     true},
    {"jpeg_under_unknown_extension", "picture.txt",
     [](const QString& p) { writeFile(p, encoded("JPEG")); }, true},
    {"valid_jpeg_with_upper_case_extension", "good.JPEG",
     [](const QString& p) { writeFile(p, encoded("JPEG")); }, true},
};

class OpenAsPicture : public ::testing::TestWithParam<FileCase> {};

TEST_P(OpenAsPicture, GivesAPictureOnlyForAReadablePicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FileCase& c = GetParam();
    const FolderItem item = FolderItem(dir.path()).Child(QString::fromLatin1(c.fileName));
    c.make(item.Path());
    // An ASSERT inside make returns only from the lambda, so the test itself stops here when one
    // failed, before reading a path that was never made.
    if (testing::Test::HasFatalFailure())
        return;

    const platform::PictureRef picture = item.OpenAsPicture();
    if (c.loads) {
        ASSERT_NE(picture, nullptr);
        // Width and Height must agree with the image they wrap, and the picture keeps no text
        // keys.
        EXPECT_EQ(picture->image().size(), kPictureSize);
        EXPECT_EQ(picture->Width(), kPictureSize.width());
        EXPECT_EQ(picture->Height(), kPictureSize.height());
        EXPECT_TRUE(picture->image().textKeys().isEmpty());
    } else {
        EXPECT_EQ(picture, nullptr);
    }
}

// Names each instance by its label, so a case shows as
// Files/OpenAsPicture.GivesAPictureOnlyForAReadablePicture/missing; the labels hold only letters
// and underscores, as gtest requires of names.
INSTANTIATE_TEST_SUITE_P(Files, OpenAsPicture, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OpenAsPictureUnreadable, FileWithoutReadPermissionGivesNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem item = FolderItem(dir.path()).Child(QStringLiteral("locked.jpg"));
    writeFile(item.Path(), encoded("JPEG"));
    // An empty set of permissions takes away reading even for the owner.
    ASSERT_TRUE(QFile::setPermissions(item.Path(), QFileDevice::Permissions{}));
    QFile probe(item.Path());
    // Where the probe still opens the file, as it can for a superuser, the case cannot be tested
    // and is skipped rather than failed.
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
    // 64 bytes of slack allow for the array's own rounding; a read that reserved kMaxFileBytes at
    // the start would fail here.
    EXPECT_LE(read->capacity(), written.size() + 64)
        << "reading a file of " << written.size() << " bytes reserved " << read->capacity();
}

TEST(FolderItemContents, ReadsAFileWhoseContentOutgrowsItsMeasuredSize) {
    // The system reports files in /proc as empty, yet they hold text: the
    // measured size is where reading starts, never where it stops.
    const FolderItem item(QStringLiteral("/proc/self/maps"));
    // An ASSERT: where this file reports its true size, the test would prove nothing about reading
    // past it.
    ASSERT_EQ(QFileInfo(item.Path()).size(), 0);
    const std::optional<QByteArray> read = item.Contents();
    ASSERT_TRUE(read.has_value());
    EXPECT_GT(read->size(), 100);
    // Every process's map lists its stack, so the text is there whatever else it holds; the first
    // 200 bytes show on failure.
    EXPECT_TRUE(read->contains("[stack]")) << read->left(200).toStdString();
}

TEST(FolderItemContents, ReadsAFileOfExactlyTheLimitAndNothingBeyond) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const FolderItem atLimit = FolderItem(dir.path()).Child(QStringLiteral("limit.bin"));
    const FolderItem beyond = FolderItem(dir.path()).Child(QStringLiteral("beyond.bin"));
    // The two sizes sit on either side of the limit: kMaxFileBytes reads whole, kMaxFileBytes + 1
    // gives nothing rather than a cut-off read.
    for (const auto& [item, size] : {std::pair{atLimit, picturefile::kMaxFileBytes},
                                     {beyond, picturefile::kMaxFileBytes + 1}}) {
        QFile file(item.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse, so cheap
    }
    const std::optional<QByteArray> read = atLimit.Contents();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), picturefile::kMaxFileBytes);
    EXPECT_EQ(beyond.Contents(), std::nullopt);
}

TEST(FolderItemContents, IsNothingForWhatIsNoRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder itself, a missing child, a FIFO and /dev/zero, a device that never ends, all give
    // nothing; only the empty regular file gives a value, an empty array, so nothing means no
    // regular file, not no bytes.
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
    // Child joins folder and name as QDir does without looking at the disk, so the absent file
    // gets a path too.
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
    // nullopt restores the lookup beside the executable after each test, whatever the test set.
    void TearDown() override { platform::SetApplicationBundleResourcesForTesting(std::nullopt); }
};

TEST_F(ApplicationBundleResources, IsTheResourcesFolderBesideTheExecutablesFolder) {
    const QString expected =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
    const std::optional<FolderItem> folder = platform::GetApplicationBundleResources();
    // The test binary may or may not sit in a bundle; without the folder the lookup must give
    // nothing, with it exactly that cleaned path.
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

    // The lookup is made again on each call: nothing before the folder exists, the folder right
    // after mkdir.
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
    // A plain file at the path does not count as the folder.
    EXPECT_FALSE(platform::GetApplicationBundleResources().has_value());
}

} // namespace
