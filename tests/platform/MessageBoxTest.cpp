// The modal message box on the screen that shows it: a short text looks as a
// plain QMessageBox shows it; any text, however long or wide, leaves the box
// and its OK button on the screen and every character it shows readable; a
// very long one shows its start and its end; Ctrl+C copies the whole text.
// Each box shows over the window it is given, or over the active window.
#include "TestWindow.h"

#include "support/MessageBoxReader.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/MessageBox.h"
#include "platform/PushButton.h"
#include "platform/Runtime.h"
#include "platform/core/TextCodes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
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
    bool whole = true; // shows the whole text, not its start and end
};

void PrintTo(const BoxCase& box, std::ostream* out) {
    *out << box.what;
}

class MsgBoxFitTest : public GuiTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MsgBoxFitTest, BoxFitsTheScreenWithEveryCharacterReadable) {
    const BoxCase& given = GetParam();
    const QString shown = withLineFeeds(given.text);
    MessageBoxReader reader(MessageBoxReader::Keys::CtrlC);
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
    if (given.whole) {
        ASSERT_EQ(box.shown.size(), shown.size());
        EXPECT_TRUE(box.shown == shown);
    } else {
        // What the box lays out is bounded, however long the text.
        EXPECT_LT(box.shown.size(), 2 * kMessageBoxMostShownCharacters);
        EXPECT_EQ(startAndEndMismatch(box.shown, shown), "");
    }
    ASSERT_EQ(box.copied.size(), shown.size()) << "Ctrl+C copies the whole text";
    EXPECT_TRUE(box.copied == shown);
    if (!given.scrolls) {
        EXPECT_TRUE(box.image == plainBoxImage(shown)) << "a fitting text looks as in a plain box";
    }
}

const QString kName = QStringLiteral("ガラハド");
const QString kTraining = QStringLiteral("「なかなかやるなイシュト！」");
const QString kVersus = QStringLiteral("VSボス");

// Characters of two code units (a pair of surrogates; a letter and its
// accent), one after the other behind one letter, so that the box's start
// and end both end in the middle of one of them.
QString clustersBetweenLetters(const QString& cluster) {
    return QStringLiteral("x") + nameOf(cluster, 1'000'000) + QStringLiteral("y");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MsgBoxFitTest,
    ::testing::Values(
        BoxCase{"short", QStringLiteral("残り時間：100\r次の行"), false},
        BoxCase{"wrapped", nameOf(kName, 300) + kTraining, false},
        BoxCase{"tall", nameOf(kName, 6000) + kTraining, true},
        BoxCase{"wide", nameOf(QStringLiteral("x"), 2000) + kTraining, true},
        BoxCase{"lines", manyLines(100), true},
        BoxCase{"megabytes", nameOf(kName, 3'000'000) + kTraining, true, false},
        BoxCase{"unbroken", nameOf(QStringLiteral("N"), 1'000'000) + kVersus, true, false},
        BoxCase{"surrogates", clustersBetweenLetters(QStringLiteral("😀")), true, false},
        BoxCase{"accents", clustersBetweenLetters(QStringLiteral("e\u0301")), true, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MsgBoxFitTest, FailureReportWithALongMessageFitsTheScreen) {
    MessageBoxReader reader;
    const std::string what(6000, 'x');
    RuntimeReportUncaught(std::make_exception_ptr(std::runtime_error(what)));
    EXPECT_EQ(RuntimeRun(), 1);
    ASSERT_EQ(reader.boxes().size(), 1u);
    const ReadBox& box = reader.boxes().front();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.text.endsWith(QString::fromStdString(what)));
    EXPECT_TRUE(box.shown == box.text);
    EXPECT_TRUE(box.onScreen()) << box.frame.height() << " px high";
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
    EXPECT_TRUE(box.scrolls);
}

TEST_F(MsgBoxFitTest, FailureReportWithAMegabyteMessageShowsItsStartAndEndAndCopiesItWhole) {
    MessageBoxReader reader(MessageBoxReader::Keys::CtrlC);
    const std::string what(1'000'000, 'x');
    RuntimeReportUncaught(std::make_exception_ptr(std::runtime_error(what)));
    EXPECT_EQ(RuntimeRun(), 1);
    ASSERT_EQ(reader.boxes().size(), 1u);
    const ReadBox& box = reader.boxes().front();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    ASSERT_TRUE(box.text.endsWith(QString::fromStdString(what)));
    EXPECT_EQ(startAndEndMismatch(box.shown, box.text), "");
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
    const QString copied = box.text + QStringLiteral("\nThe application has to end.");
    ASSERT_EQ(box.copied.size(), copied.size());
    EXPECT_TRUE(box.copied == copied);
}

// --- Copying ---------------------------------------------------------------

// What Ctrl+C puts on the clipboard after a click on the text a box shows:
// with nothing selected, with all of it selected (Ctrl+A), and with a few
// characters selected on each side of the line that stands for those left
// out, when there is one.
struct Copies {
    bool focused = false; // the click gave the text the keyboard focus
    QString clicked;
    QString all;
    QString acrossTheGap;
};

class CopyingReader : public MessageBoxReader {
public:
    const std::vector<Copies>& copies() const { return copies_; }

protected:
    void read(QMessageBox& box) override {
        MessageBoxReader::read(box);
        Copies copies;
        auto* view = box.findChild<QPlainTextEdit*>();
        QWidget* text = view && view->isVisible()
                            ? static_cast<QWidget*>(view->viewport())
                            : box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!QTest::qWaitForWindowActive(&box) || !text) {
            copies_.push_back(copies);
            return;
        }
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, 4));
        copies.focused = QApplication::focusWidget() == (view ? view : text);
        copies.clicked = pressCtrlC(box);
        if (view && view->hasFocus()) {
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
            copies.all = pressCtrlC(box);
            const QString shown = view->toPlainText();
            const qsizetype lineStart = shown.indexOf(QLatin1Char('\n'));
            const qsizetype lineEnd = shown.indexOf(QLatin1Char('\n'), lineStart + 1);
            if (lineStart > 3 && lineEnd > 0) {
                QTextCursor cursor(view->document());
                cursor.setPosition(lineStart - 3);
                cursor.setPosition(lineEnd + 4, QTextCursor::KeepAnchor);
                view->setTextCursor(cursor);
                copies.acrossTheGap = pressCtrlC(box);
            }
        }
        copies_.push_back(copies);
    }

private:
    std::vector<Copies> copies_;
};

using MsgBoxCopyTest = GuiTest;

TEST_F(MsgBoxCopyTest, CtrlCInTheLabelWithNothingSelectedCopiesTheWholeText) {
    CopyingReader reader;
    MsgBox(QStringLiteral("残り時間：100"));
    ASSERT_EQ(reader.copies().size(), 1u);
    ASSERT_FALSE(reader.boxes().front().scrolls);
    EXPECT_TRUE(reader.copies().front().focused);
    EXPECT_EQ(reader.copies().front().clicked, QStringLiteral("残り時間：100"));
}

TEST_F(MsgBoxCopyTest, CtrlCInTheViewCopiesTheTextThatTheSelectionStandsFor) {
    const QString text = nameOf(QStringLiteral("N"), 1'000'000) + kVersus;
    CopyingReader reader;
    MsgBox(text);
    ASSERT_EQ(reader.copies().size(), 1u);
    const ReadBox& box = reader.boxes().front();
    ASSERT_TRUE(box.scrolls);
    ASSERT_EQ(startAndEndMismatch(box.shown, text), "");
    const Copies& copies = reader.copies().front();
    EXPECT_TRUE(copies.focused);
    ASSERT_EQ(copies.clicked.size(), text.size()) << "nothing selected: the whole text";
    EXPECT_TRUE(copies.clicked == text);
    ASSERT_EQ(copies.all.size(), text.size()) << "all selected: the whole text";
    EXPECT_TRUE(copies.all == text);
    // Three characters before the gap, everything left out, four after it.
    const qsizetype head = box.shown.indexOf(QLatin1Char('\n'));
    const qsizetype tail = box.shown.size() - box.shown.indexOf(QLatin1Char('\n'), head + 1) - 1;
    const QString across = text.sliced(head - 3, text.size() - tail + 3 - (head - 3));
    ASSERT_EQ(copies.acrossTheGap.size(), across.size());
    EXPECT_TRUE(copies.acrossTheGap == across);
}

// --- The window a box shows over ---------------------------------------------

// Two shown windows, far apart on the screen and from its middle.
class MsgBoxOverTest : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        given = new TestWindow;
        given->setGeometry(20, 30, 300, 200);
        given->show();
        other = new TestWindow;
        other->setGeometry(460, 520, 300, 200);
        other->show();
        const QPoint middle = given->screen()->geometry().center();
        ASSERT_GT((given->geometry().center() - middle).manhattanLength(), 200);
        ASSERT_GT((other->geometry().center() - middle).manhattanLength(), 200);
    }

    // Makes `other` the active window.
    void activateOther() {
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    }

    // Whether the box's frame lies centred over the window.
    static bool centredOver(const ReadBox& box, const QWidget* window) {
        return (box.frame.center() - window->geometry().center()).manhattanLength() <= 8;
    }

    QPointer<TestWindow> given;
    QPointer<TestWindow> other;
};

// A box as tall as the screen cannot lie centred over a window near its
// edge: the long text only checks the parent.
TEST_F(MsgBoxOverTest, ABoxShowsOverTheWindowItIsGivenAndOtherwiseOverTheActiveOne) {
    for (const qsizetype length : {qsizetype(8), 20 * kMessageBoxMostShownCharacters}) {
        SCOPED_TRACE(length);
        const bool fits = length < kMessageBoxMostShownCharacters;
        MessageBoxReader reader;
        activateOther();
        MsgBox(nameOf(QStringLiteral("N"), length), given);
        activateOther();
        MsgBox(nameOf(QStringLiteral("N"), length));
        ASSERT_EQ(reader.boxes().size(), 2u);
        EXPECT_EQ(reader.boxes()[0].parent, given.data());
        EXPECT_EQ(reader.boxes()[1].parent, other.data());
        if (fits) {
            EXPECT_TRUE(centredOver(reader.boxes()[0], given));
            EXPECT_TRUE(centredOver(reader.boxes()[1], other));
        }
    }
}

TEST_F(MsgBoxOverTest, AFailureInAHandlerIsReportedOverTheHandlersWindow) {
    auto* button = makeControl<PushButton>(*given, ControlClass::PushButton, "Button",
                                           controlList("Button", 10, 10, 80, 22).bytes());
    ActionFunction action = [](QObject*, PushButton*) {
        throw std::runtime_error("the rules fail");
    };
    RuntimeAddEventHandler(button, EventId::Action,
                           RuntimeCreateDelegate(action, given, "( PushButton )", 1));
    button->show();
    activateOther();
    MessageBoxReader reader;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(RuntimeRun(), 1);
    ASSERT_EQ(reader.boxes().size(), 1u);
    EXPECT_EQ(reader.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(reader.boxes()[0].parent, given.data());
    EXPECT_TRUE(centredOver(reader.boxes()[0], given));
}

TEST_F(MsgBoxOverTest, AWindowDeletedWhileItsBoxShowsTakesTheBoxWithIt) {
    QTimer::singleShot(0, given, [this] { delete given.data(); });
    // A box left open would block the test for good.
    bool leftOpen = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&leftOpen] {
        leftOpen = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(20'000);
    MsgBox(QStringLiteral("the window goes"), given);
    EXPECT_TRUE(given.isNull());
    EXPECT_FALSE(leftOpen);
}

} // namespace
