// The modal message box on the screen that shows it: a short text looks as a
// plain QMessageBox shows it; any text, however long or wide, leaves the box
// and its OK button on the screen and every character readable.
#include "support/MessageBoxReader.h"

#include "platform/Runtime.h"
#include "platform/core/TextCodes.h"

#include <QApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

using namespace platform;

namespace {

// A name of `length` characters made of `unit`, as a player may type one.
QString nameOf(const QString& unit, qsizetype length) {
    QString name;
    while (name.size() < length)
        name += unit;
    name.truncate(length);
    return name;
}

QString manyLines(int count) {
    QString text;
    for (int line = 1; line <= count; ++line)
        text += QStringLiteral("%1行目\r").arg(line);
    return text;
}

// The box as a plain QMessageBox shows the text.
QImage plainBoxImage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.show();
    QImage image = box.grab().toImage();
    box.hide();
    return image;
}

struct BoxCase {
    const char* what;
    QString text;
    bool scrolls;
};

void PrintTo(const BoxCase& box, std::ostream* out) {
    *out << box.what;
}

class MsgBoxFitTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MsgBoxFitTest, BoxFitsTheScreenWithEveryCharacterReadable) {
    const BoxCase& given = GetParam();
    const QString shown = withLineFeeds(given.text);
    MessageBoxReader reader;
    MsgBox(given.text);
    ASSERT_EQ(reader.boxes().size(), 1u);
    const ReadBox& box = reader.boxes().front();
    // Sizes first: a failure then prints a number, not the whole text.
    ASSERT_EQ(box.text.size(), shown.size());
    EXPECT_TRUE(box.text == shown);
    EXPECT_TRUE(box.onScreen()) << box.frame.height() << " px high";
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
    EXPECT_EQ(box.scrolls, given.scrolls);
    if (!given.scrolls) {
        EXPECT_TRUE(box.image == plainBoxImage(shown)) << "a fitting text looks as in a plain box";
    }
}

const QString kName = QStringLiteral("ガラハド");
const QString kTraining = QStringLiteral("「なかなかやるなイシュト！」");

INSTANTIATE_TEST_SUITE_P(
    Texts, MsgBoxFitTest,
    ::testing::Values(BoxCase{"short", QStringLiteral("残り時間：100\r次の行"), false},
                      BoxCase{"wrapped", nameOf(kName, 300) + kTraining, false},
                      BoxCase{"tall", nameOf(kName, 6000) + kTraining, true},
                      BoxCase{"wide", nameOf(QStringLiteral("x"), 2000) + kTraining, true},
                      BoxCase{"lines", manyLines(100), true},
                      BoxCase{"megabytes", nameOf(kName, 3'000'000) + kTraining, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MsgBoxFitTest, FailureReportWithALongMessageFitsTheScreen) {
    MessageBoxReader reader;
    const std::string what(6000, 'x');
    RuntimeReportUncaught(std::make_exception_ptr(std::runtime_error(what)));
    EXPECT_EQ(RuntimeRun(), 1);
    ASSERT_EQ(reader.boxes().size(), 1u);
    const ReadBox& box = reader.boxes().front();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.endsWith(QString::fromStdString(what)));
    EXPECT_TRUE(box.onScreen()) << box.frame.height() << " px high";
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
    EXPECT_TRUE(box.scrolls);
}

} // namespace
