// The window opens whole whatever lies in the resources folder under a
// picture's name: each case puts one bad file in a copy of the real folder,
// and the window must still create all 100 controls, leave that one well
// empty, show every other picture, show no message box, and neither take
// unbounded memory while it tries (peak RSS) nor keep any after it is gone
// (RSS).
#include "platform/ApplicationBundleResources.h"
#include "platform/ImageWell.h"
#include "platform/core/Utf8.h"
#include "platform/picturefile/Limits.h"
#include "support/ProcessMemory.h"
#include "window/ControlTable.h"
#include "window/PictureItems.h"
#include "window/mein.h"

#include "support/GuiTest.h"
#include "support/ModalBoxCatcher.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

using window::ControlRow;

constexpr std::int64_t kMiB = 1024 * 1024;

QString realResources() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources");
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One bad file: how to put it at `path`, given the good file's bytes.
struct BadPicture {
    const char* name;
    std::function<void(const QString& path, const QByteArray& good)> make;
};

const BadPicture kBadPictures[] = {
    {"missing", [](const QString& path, const QByteArray&) { ASSERT_TRUE(QFile::remove(path)); }},
    {"zero_bytes", [](const QString& path, const QByteArray&) { writeFile(path, {}); }},
    {"truncated_jpeg", [](const QString& path,
                          const QByteArray& good) { writeFile(path, good.left(good.size() / 2)); }},
    // A picture in a format that is no picture here, though Qt reads it.
    {"xpm_named_jpg",
     [](const QString& path, const QByteArray& good) {
         ASSERT_TRUE(QImage::fromData(good).save(path, "XPM"));
     }},
    {"text_named_jpg",
     [](const QString& path, const QByteArray&) {
         writeFile(path, "This is no picture.\nJust text, with a line break.\n");
     }},
    {"header_claims_65535_square",
     [](const QString& path, const QByteArray& good) {
         writeFile(path, withClaimedSize(good, 65535, 65535));
     }},
    {"header_claims_9000_square",
     [](const QString& path, const QByteArray& good) {
         writeFile(path, withClaimedSize(good, 9000, 9000));
     }},
    {"folder_named_jpg",
     [](const QString& path, const QByteArray&) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QDir().mkdir(path));
     }},
    {"fifo_named_jpg",
     [](const QString& path, const QByteArray&) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     }},
    {"link_to_nowhere",
     [](const QString& path, const QByteArray&) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path));
     }},
    {"link_to_endless_device",
     [](const QString& path, const QByteArray&) {
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
     }},
    {"scan_bomb",
     [](const QString& path, const QByteArray& good) {
         // The same picture written progressively, its last scan repeated
         // until the file has eight times the scans allowed.
         const QByteArray progressive = progressiveJpeg(QImage::fromData(good));
         writeFile(path, withScans(progressive, 8 * platform::picturefile::kMaxJpegScans));
     }},
    {"arithmetic_coded_scan_bomb",
     [](const QString& path, const QByteArray&) {
         // Within the scan limit; its empty scans cost the decoder 1.4 s.
         writeFile(path, arithmeticRefinementBomb(QSize(1024, 1024),
                                                  platform::picturefile::kMaxJpegScans));
     }},
    {"png_16_bit_7000_square",
     [](const QString& path, const QByteArray&) {
         // 380 KB that Qt decodes at 8 bytes a pixel, then copies to reduce.
         writeFile(path, flatPng({QSize(7000, 7000), 16, 6}));
     }},
    {"larger_than_32_MiB",
     [](const QString& path, const QByteArray& good) {
         // A real JPEG padded with zeros (sparse on disk), still ending well.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         ASSERT_EQ(file.write(good), good.size());
         ASSERT_TRUE(file.resize(33 * kMiB));
     }},
};

class BadPictureTest : public GuiTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // One window built and gone first, with the real pictures, so that what
    // Qt sets up once per process (fonts, style, the shared menu bar) is not
    // counted against the first case.
    static void SetUpTestSuite() {
        window::pictures::resetPictureItemsForTesting();
        delete window::mein::implicitInstance();
        window::pictures::resetPictureItemsForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        ASSERT_TRUE(folder_.isValid());
        const QDir real(realResources());
        for (const std::string_view name : window::pictures::pictureItemNames()) {
            const QString file = fileName(name);
            ASSERT_TRUE(QFile::copy(real.filePath(file), QDir(folder_.path()).filePath(file)))
                << "the build's Resources folder lacks " << file.toStdString();
            const QImage image(real.filePath(file));
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            goodSizes_[std::string(name)] = image.size();
        }
        platform::SetApplicationBundleResourcesForTesting(folder_.path());
        window::pictures::resetPictureItemsForTesting();
    }

    void TearDown() override {
        GuiTest::TearDown();
        platform::SetApplicationBundleResourcesForTesting(std::nullopt);
        window::pictures::resetPictureItemsForTesting();
    }

    static QString fileName(std::string_view item) {
        return QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())) +
               QStringLiteral(".jpg");
    }

    // The case's bad file stands in for one picture, a different one for
    // each case, so that wells on the window and on pages all take a turn.
    static std::string_view victimOf(std::size_t caseIndex) {
        const auto names = window::pictures::pictureItemNames();
        return names[caseIndex % names.size()];
    }

    QTemporaryDir folder_;
    std::map<std::string, QSize> goodSizes_;
};

TEST_P(BadPictureTest, WindowOpensWholeWithOnlyThatWellEmptyAndMemoryBounded) {
    const BadPicture& bad = kBadPictures[GetParam()];
    const std::string_view victim = victimOf(GetParam());
    const QString path = QDir(folder_.path()).filePath(fileName(victim));
    bad.make(path, readAll(path));
    if (HasFatalFailure())
        return;

    ModalBoxCatcher boxes;
    const std::int64_t rssBefore = statusBytes("VmRSS");
    const std::int64_t peakBefore = statusBytes("VmHWM");
    window::mein* window = window::mein::implicitInstance();
    ASSERT_NE(window, nullptr);

    int controls = 0;
    for (const ControlRow& row : window::controlTable()) {
        const QString name = platform::qs(row.name);
        if (window->ControlByName(name))
            ++controls;
        else
            ADD_FAILURE() << "missing control " << row.name;
        if (row.controlClass != platform::ControlClass::ImageWell)
            continue;
        auto* well = dynamic_cast<platform::ImageWell*>(window->ControlByName(name));
        ASSERT_NE(well, nullptr) << row.name;
        if (row.picture == victim) {
            EXPECT_EQ(well->Image(), nullptr) << row.name << " shows a picture from a bad file";
        } else {
            ASSERT_NE(well->Image(), nullptr) << row.name << " lost its picture " << row.picture;
            EXPECT_EQ(well->Image()->image().size(), goodSizes_.at(std::string(row.picture)))
                << row.name;
        }
    }
    EXPECT_EQ(controls, window::kControlCount);
    EXPECT_TRUE(boxes.boxes().empty()) << "a bad picture is no reason for a message box: "
                                       << boxes.texts().join('|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a message box was left open";

    // The bad picture is not cached as a success: asking again still gives none.
    EXPECT_EQ(window::pictures::pictureItemNamed(victim)(), nullptr);

    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(statusBytes("VmHWM") - peakBefore, 48 * kMiB)
        << "opening the window with this file raised the peak memory too far";
    EXPECT_LT(statusBytes("VmRSS") - rssBefore, 16 * kMiB)
        << "memory kept after the window is gone";
}

INSTANTIATE_TEST_SUITE_P(EachBadFile, BadPictureTest,
                         ::testing::Range<std::size_t>(0, std::size(kBadPictures)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(kBadPictures[info.param].name);
                         });

} // namespace
