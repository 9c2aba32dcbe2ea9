// Pastes, drops and context menus of the real game window's text controls
// against other X programs (tests/xclipboard/ClipboardOwner.cpp) that hold
// the clipboard, the mouse selection or a drag, and answer at once, slowly,
// incrementally, with a million formats or never. Input is real X input
// (XTEST). Whatever the other program does, the event loop keeps running,
// and what arrives in time (each answer within 5 s, all within 15 s) goes in
// where it was asked for, cut at the control's limit.
#include "XTestSupport.h"
#include "platform/ClipboardOffer.h"
#include "platform/MenuBarView.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/core/Random.h"
#include "platform/core/TextLimit.h"
#include "support/MessageBoxReader.h"
#include "support/PasteUndo.h"
#include "window/mein.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using window::mein;

// Any stall of the event loop longer than this is a wait on another
// program: an owner that never answers held it 10 to 15 s, one with a
// million formats 88 s.
constexpr qint64 kStallMs = 3'000;
// What a whole paste may take at most here: the read's own bound is 15 s.
constexpr int kPasteMs = 20'000;
// How late a slow owner answers each request here: later than the 1 s the
// whole paste was once given, well within the 5 s Qt waits for each answer.
constexpr const char* kSlowOwner = "slow 1500 名前";

// A text control of the game window: on the window itself or on a page.
struct Control {
    const char* name;
    bool area;
    int page; // TabPanel1's index, for an area
};

constexpr Control kField{"TextField3", false, 0};
constexpr Control kArea{"TextArea2", true, 0};

void PrintTo(const Control& control, std::ostream* out) {
    *out << control.name;
}

class XPasteTest : public GameWindowTest {
protected:
    QWidget* widgetOf(const Control& control) {
        if (!control.area)
            return mein::Accessor<platform::TextField>(window, control.name);
        mein::Accessor<platform::TabPanel>(window, "TabPanel1")->setCurrentIndex(control.page);
        return mein::Accessor<platform::TextArea>(window, control.name);
    }
    static QString textOf(QWidget* widget) {
        if (auto* field = qobject_cast<platform::TextField*>(widget))
            return field->Text();
        return static_cast<platform::TextArea*>(widget)->Text();
    }
    // The control's centre in root coordinates, where input goes.
    static QPoint centreOf(QWidget* widget) {
        auto* area = qobject_cast<platform::TextArea*>(widget);
        QWidget* surface = area ? area->viewport() : widget;
        return rootPosition(surface, surface->rect().center());
    }
    // A real click into the control, and the focus there.
    void focus(QWidget* widget) {
        fakeClick(centreOf(widget), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }, 10'000));
    }
    // Selects the characters [start, start + length) of the control.
    static void select(QWidget* widget, int start, int length) {
        if (auto* field = qobject_cast<platform::TextField*>(widget)) {
            field->setSelection(start, length);
            return;
        }
        auto* area = static_cast<platform::TextArea*>(widget);
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
    }
    static bool waitForText(QWidget* widget, const QString& text) {
        return QTest::qWaitFor([&] { return textOf(widget) == text; }, kPasteMs);
    }
    // Until the game has asked this owner for its formats and knows it
    // offers text, as the Edit menu does.
    static void waitUntilOffered(ClipboardOwner& owner) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const platform::ClipboardOffer* offer = platform::ClipboardOffer::instance();
                return owner.requests() >= 1 && offer->isKnown() && offer->hasText();
            },
            kPasteMs));
    }
};

// An owner that never answers, or answers each request 5.5 s late, later
// than Qt waits for an answer: the paste is given up on, and nothing comes
// in however long the owner takes (the slow one would have answered both of
// its requests after 11 s).
struct LateOwner {
    const char* arguments;
    int waitMs;
};

void PrintTo(const LateOwner& owner, std::ostream* out) {
    *out << owner.arguments;
}

class NoAnswerInTimeTest : public XPasteTest,
                           public ::testing::WithParamInterface<std::tuple<LateOwner, Control>> {};

TEST_P(NoAnswerInTimeTest, CtrlVInsertsNothingAndTheLoopKeepsRunning) {
    const LateOwner& late = std::get<0>(GetParam());
    ClipboardOwner owner(QString::fromUtf8(late.arguments).split(' '));
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(std::get<1>(GetParam()));
    focus(widget);
    const QString before = textOf(widget);
    LoopWatch watch;

    fakeKey('v', true);
    QTest::qWait(late.waitMs);

    EXPECT_LT(watch.longestGapMs(), kStallMs);
    EXPECT_EQ(textOf(widget), before);
    EXPECT_GE(owner.requests(), 1) << "the owner was asked";
}

INSTANTIATE_TEST_SUITE_P(Silent, NoAnswerInTimeTest,
                         ::testing::Combine(::testing::Values(LateOwner{"silent", 2'500}),
                                            ::testing::Values(kField, kArea)));
INSTANTIATE_TEST_SUITE_P(Late, NoAnswerInTimeTest,
                         ::testing::Combine(::testing::Values(LateOwner{"slow 5500 名前", 12'000}),
                                            ::testing::Values(kField)));

// An owner that answers each request 1.5 s late (as a busy program may) is
// waited for, as Qt's own clipboard waits for it, without holding the loop;
// what the player types meanwhile stays, and the paste lands where it was
// asked for: here at the end of "abc", before the "y" typed there, after the
// "q" typed at the start. The caret stays with the player.
class SlowOwnerTest : public XPasteTest, public ::testing::WithParamInterface<Control> {};

TEST_P(SlowOwnerTest, CtrlVPastesAndTheLoopKeepsRunning) {
    ClipboardOwner owner(QString::fromUtf8(kSlowOwner).split(' '));
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    select(widget, 0, static_cast<int>(textOf(widget).size()));
    LoopWatch watch;
    fakeKey('v', true);
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前"))) << textOf(widget).toStdString();
    EXPECT_LT(watch.longestGapMs(), kStallMs);
}

TEST_P(SlowOwnerTest, TypingMeanwhileStaysAndThePasteLandsWhereItWasAsked) {
    ClipboardOwner owner(QString::fromUtf8(kSlowOwner).split(' '));
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    select(widget, 0, static_cast<int>(textOf(widget).size()));
    for (const char letter : {'a', 'b', 'c'})
        fakeKey(letter, false);
    ASSERT_TRUE(waitForText(widget, QStringLiteral("abc")));
    LoopWatch watch;
    fakeKey('v', true);
    fakeKey(0xff50, false); // Home
    fakeKey('q', false);
    fakeKey(0xff57, false); // End
    fakeKey('y', false);
    ASSERT_TRUE(waitForText(widget, QStringLiteral("qabcy")))
        << "typed before the paste came: " << textOf(widget).toStdString();
    EXPECT_TRUE(waitForText(widget, QStringLiteral("qabc名前y"))) << textOf(widget).toStdString();
    EXPECT_LT(watch.longestGapMs(), kStallMs);
    fakeKey('w', false);
    EXPECT_TRUE(waitForText(widget, QStringLiteral("qabc名前yw"))) << textOf(widget).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Controls, SlowOwnerTest, ::testing::Values(kField, kArea));

// An owner that sends its text in chunks, each 4.5 s after the last was
// taken (within the wait for one answer), would have finished after 18 s:
// the whole read is bounded at 15 s, and nothing comes in.
TEST_F(XPasteTest, AnOwnerDrippingItsTextIsGivenUpOnAtTheReadsBound) {
    ClipboardOwner owner({"incr", "30", "10", "0", "4500"});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(kField);
    focus(widget);
    const QString before = textOf(widget);
    LoopWatch watch;
    fakeKey('v', true);
    QTest::qWait(20'000);
    EXPECT_EQ(textOf(widget), before);
    EXPECT_LT(watch.longestGapMs(), kStallMs);
}

// Ctrl+V puts the owner's text at the caret, in place of the selection;
// a middle click puts the mouse selection where it was clicked.
class PasteTest : public XPasteTest, public ::testing::WithParamInterface<Control> {};

TEST_P(PasteTest, CtrlVReplacesTheSelection) {
    ClipboardOwner owner({"offer", "名前"});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    const QString before = textOf(widget);
    select(widget, 1, 2);
    fakeKey('v', true);
    EXPECT_TRUE(waitForText(widget, before.left(1) + QStringLiteral("名前") + before.mid(3)))
        << textOf(widget).toStdString();
}

TEST_P(PasteTest, MiddleClickInsertsTheMouseSelectionWhereClicked) {
    ClipboardOwner owner({"--selection", "PRIMARY", "offer", "名前"});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    const QString before = textOf(widget);
    // The left edge of the text: before its first character.
    auto* area = qobject_cast<platform::TextArea*>(widget);
    const QPoint edge = area
                            ? rootPosition(area->viewport(),
                                           area->cursorRect(QTextCursor(area->document())).center())
                            : rootPosition(widget, QPoint(2, widget->height() / 2));
    fakeClick(edge, 2);
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前") + before))
        << textOf(widget).toStdString();
}

// Another program's clipboard holding 60,000 emoji, pasted after a short
// text: the control keeps whole emoji up to its limit, never the first half
// of one (a lone surrogate, shown as a box and copied out as "?").
TEST_P(PasteTest, ACutAtTheLimitKeepsEveryCharacterWhole) {
    ClipboardOwner owner({"repeat", "60000", "😀"});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    select(widget, 0, static_cast<int>(textOf(widget).size()));
    for (const char letter : {'b', 'a', 's'})
        fakeKey(letter, false);
    ASSERT_TRUE(waitForText(widget, QStringLiteral("bas")));
    fakeKey('v', true);
    // Room for an odd number of code units, and each emoji takes two.
    const qsizetype room = (GetParam().area ? platform::kAreaCeiling : platform::kTextCeiling) - 3;
    const QString kept = QStringLiteral("bas") + QStringLiteral("😀").repeated(room / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(widget) != QStringLiteral("bas"); }, kPasteMs));
    ASSERT_EQ(textOf(widget).size(), kept.size());
    EXPECT_TRUE(textOf(widget) == kept);
}

INSTANTIATE_TEST_SUITE_P(Controls, PasteTest, ::testing::Values(kField, kArea));

// Undo after Ctrl+V with another program holding the clipboard: the rows of
// support/PasteUndo.h that need one, played with real keys, after the
// control's own text.
class PasteUndoTest : public XPasteTest, public ::testing::WithParamInterface<PasteUndoCase> {
protected:
    class Player : public PasteUndoPlayer {
    public:
        explicit Player(QWidget* widget) : widget_(widget) {}

        QString text() override { return textOf(widget_); }
        void type(const char* keys) override {
            for (const char* key = keys; *key; ++key)
                fakeKey(static_cast<xcb_keysym_t>(*key), false);
        }
        void select(int start, int length) override { XPasteTest::select(widget_, start, length); }
        void bringIn(UndoGesture) override { fakeKey('v', true); }
        void undo() override { fakeKey('z', true); }
        bool comesToHold(const QString& text) override { return waitForText(widget_, text); }

    private:
        QWidget* widget_;
    };
};

TEST_P(PasteUndoTest, CtrlZTakesBackWhatCameInAsOneStep) {
    ClipboardOwner owner({"offer", kPasteUndoText});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(GetParam().control == UndoControl::Field ? kField : kArea);
    focus(widget);
    select(widget, static_cast<int>(textOf(widget).size()), 0);
    Player player(widget);
    playPasteUndo(GetParam(), player);
}

INSTANTIATE_TEST_SUITE_P(Rows, PasteUndoTest, ::testing::ValuesIn(pasteUndoCases(true)),
                         pasteUndoCaseName);

// The Edit menu's Paste reads in the background too: it returns before the
// owner, slow but in time, has answered, and the text goes in when it comes.
TEST_F(XPasteTest, EditMenuPasteReadsInTheBackground) {
    ClipboardOwner owner({"slow", "150", "名前"});
    ASSERT_TRUE(owner.ready());
    waitUntilOffered(owner);
    QWidget* widget = widgetOf(kField);
    focus(widget);
    const QString before = textOf(widget);
    select(widget, 0, static_cast<int>(before.size()));
    QAction* paste = window->menuBarView()->actionFor(
        window->MenuItemAccessor<platform::MenuItem>("EditPaste").get());
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(textOf(widget), before) << "the text came while the loop was held";
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前")));
}

// Qt asked the owner about every one of a million formats, one round trip
// each; the list read is bounded, and the text offered second arrives.
TEST_F(XPasteTest, AMillionFormatsCostNoMoreThanAFew) {
    ClipboardOwner owner({"targets", "1000000", "名前"});
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(kField);
    focus(widget);
    select(widget, 0, static_cast<int>(textOf(widget).size()));
    LoopWatch watch;
    fakeKey('v', true);
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前")));
    EXPECT_LT(watch.longestGapMs(), kStallMs);
}

// An incremental transfer beyond the limit, announced at its true size or
// at 2 GB, fills the control to the limit and no further. The chunks are
// large enough that the whole transfer fits well within the read's bound on
// a loaded machine (each chunk is a round trip between two processes).
class IncrementalTest : public XPasteTest,
                        public ::testing::WithParamInterface<std::tuple<const char*, Control>> {};

TEST_P(IncrementalTest, TextIsCutAtTheLimit) {
    ClipboardOwner owner(QString::fromLatin1(std::get<0>(GetParam())).split(' '));
    ASSERT_TRUE(owner.ready());
    QWidget* widget = widgetOf(std::get<1>(GetParam()));
    focus(widget);
    select(widget, 0, static_cast<int>(textOf(widget).size()));
    LoopWatch watch;
    fakeKey('v', true);
    const QString full(std::get<1>(GetParam()).area ? platform::kAreaCeiling
                                                    : platform::kTextCeiling,
                       QLatin1Char('7'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(widget).size() == full.size(); }, kPasteMs))
        << textOf(widget).size();
    EXPECT_TRUE(textOf(widget) == full);
}

INSTANTIATE_TEST_SUITE_P(Transfers, IncrementalTest,
                         ::testing::Combine(::testing::Values("incr 600000 65536 0",
                                                              "incr 300000 32768 2147483648"),
                                            ::testing::Values(kField, kArea)));

// The hero's HP field filled to the limit with digits by a paste: the
// training still reads it (as the largest HP) and adds to it.
TEST_F(XPasteTest, TrainingWorksOnAFieldFullOfDigits) {
    ClipboardOwner owner({"incr", "600000", "65536", "0"});
    ASSERT_TRUE(owner.ready());
    QWidget* hp = widgetOf({"isyutohp", false, 0});
    focus(hp);
    select(hp, 0, static_cast<int>(textOf(hp).size()));
    fakeKey('v', true);
    ASSERT_TRUE(waitForText(hp, QString(platform::kTextCeiling, QLatin1Char('7'))));

    platform::setRandomSource([] { return 0.5; });
    auto* panel = mein::Accessor<platform::TabPanel>(window, "TabPanel1");
    panel->setCurrentIndex(1);
    auto* training = mein::Accessor<platform::PushButton>(window, "PushButton3");
    MessageBoxReader boxes;
    QTest::mouseClick(training, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    // 2147483647 + 0.5 x 10000, wrapped round in 32 bits.
    EXPECT_EQ(textOf(hp), QStringLiteral("-2147478649"));
}

// The context menu opens at once, whatever the owner does; Paste is on
// when the owner is known to offer text.
class ContextMenuTest : public XPasteTest,
                        public ::testing::WithParamInterface<std::tuple<bool, Control>> {};

TEST_P(ContextMenuTest, OpensAtOnceWithPasteAsKnown) {
    const bool offers = std::get<0>(GetParam());
    ClipboardOwner owner(offers ? QStringList{"offer", "名前"} : QStringList{"silent"});
    ASSERT_TRUE(owner.ready());
    if (offers)
        waitUntilOffered(owner);
    QWidget* widget = widgetOf(std::get<1>(GetParam()));
    focus(widget);
    const QString before = textOf(widget);
    LoopWatch watch;

    fakeClick(centreOf(widget), 3);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kPasteMs));
    EXPECT_LT(watch.longestGapMs(), kStallMs);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList items;
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text().section('\t', 0, 0));
        if (action->text().startsWith(QStringLiteral("&Paste")))
            paste = action;
    }
    EXPECT_EQ(items, QStringList({"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "Delete", "-",
                                  "Select All"}));
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->isEnabled(), offers);
    if (offers) {
        paste->trigger();
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(widget) != before; }, kPasteMs));
        EXPECT_TRUE(textOf(widget).contains(QStringLiteral("名前")));
    } else {
        menu->close();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Owners, ContextMenuTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(kField, kArea)));

// Text dragged from another program and dropped on a control goes in where
// it was dropped; the source hears that the drop is over either way.
class DropTest : public XPasteTest, public ::testing::WithParamInterface<Control> {
protected:
    // Drags from the owner to the left edge of the control's text and drops.
    void dragOnto(ClipboardOwner& source, QWidget* widget) {
        auto* area = qobject_cast<platform::TextArea*>(widget);
        const QPoint edge =
            area ? rootPosition(area->viewport(),
                                area->cursorRect(QTextCursor(area->document())).center())
                 : rootPosition(widget, QPoint(2, widget->height() / 2));
        source.write(QStringLiteral("drag %1 %2 %3")
                         .arg(window->winId())
                         .arg(edge.x())
                         .arg(edge.y())
                         .toLatin1());
    }
    // Drags and drops, and returns the source's last word: "finished 1" when
    // taken.
    QByteArray dropOn(ClipboardOwner& source, QWidget* widget) {
        dragOnto(source, widget);
        return finishedOf(source);
    }
    QByteArray finishedOf(ClipboardOwner& source) {
        QByteArray finished;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                finished = source.readLineStartingWith("finished", 10);
                return !finished.isEmpty();
            },
            kPasteMs));
        return finished;
    }
};

TEST_P(DropTest, DroppedTextGoesInWhereItWasDropped) {
    ClipboardOwner source({"--selection", "XdndSelection", "offer", "名前"});
    ASSERT_TRUE(source.ready());
    QWidget* widget = widgetOf(GetParam());
    const QString before = textOf(widget);
    EXPECT_EQ(dropOn(source, widget), QByteArray("finished 1"));
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前") + before))
        << textOf(widget).toStdString();
}

TEST_P(DropTest, ASourceThatNeverAnswersGetsNothingInAndTheLoopKeepsRunning) {
    ClipboardOwner source({"--selection", "XdndSelection", "silent"});
    ASSERT_TRUE(source.ready());
    QWidget* widget = widgetOf(GetParam());
    const QString before = textOf(widget);
    LoopWatch watch;
    EXPECT_EQ(dropOn(source, widget), QByteArray("finished 0"));
    EXPECT_LT(watch.longestGapMs(), kStallMs);
    QTest::qWait(500);
    EXPECT_EQ(textOf(widget), before);
}

// A source that answers 1.5 s late is waited for, as for a paste; the text
// goes in where it was dropped, and what the player types meanwhile stays.
TEST_P(DropTest, ASlowSourcesTextGoesInWhereItWasDropped) {
    ClipboardOwner source({"--selection", "XdndSelection", "slow", "1500", "名前"});
    ASSERT_TRUE(source.ready());
    QWidget* widget = widgetOf(GetParam());
    focus(widget);
    const QString before = textOf(widget);
    select(widget, static_cast<int>(before.size()), 0);
    LoopWatch watch;
    dragOnto(source, widget);
    // The game has taken the drag (a field's caret follows it), the drop
    // comes next: the player types at the end meanwhile.
    QByteArray status;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            status = source.readLineStartingWith("status", 10);
            return !status.isEmpty();
        },
        kPasteMs));
    ASSERT_EQ(status, QByteArray("status 1"));
    fakeKey(0xff57, false); // End
    fakeKey('y', false);
    EXPECT_EQ(finishedOf(source), QByteArray("finished 1"));
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前") + before + QStringLiteral("y")))
        << textOf(widget).toStdString();
    EXPECT_LT(watch.longestGapMs(), kStallMs);
}

// In a field, as after Qt's own paste there, what is typed after a drop is
// an undo step of its own: Ctrl+Z takes it back, then the drop.
TEST_F(DropTest, CtrlZInAFieldTakesBackTypingAfterADropThenTheDrop) {
    ClipboardOwner source({"--selection", "XdndSelection", "offer", "名前"});
    ASSERT_TRUE(source.ready());
    QWidget* widget = widgetOf(kField);
    focus(widget);
    const QString before = textOf(widget);
    EXPECT_EQ(dropOn(source, widget), QByteArray("finished 1"));
    ASSERT_TRUE(waitForText(widget, QStringLiteral("名前") + before));
    fakeKey('a', false);
    ASSERT_TRUE(waitForText(widget, QStringLiteral("名前a") + before));

    fakeKey('z', true);
    EXPECT_TRUE(waitForText(widget, QStringLiteral("名前") + before))
        << textOf(widget).toStdString();
    fakeKey('z', true);
    EXPECT_TRUE(waitForText(widget, before)) << textOf(widget).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Controls, DropTest, ::testing::Values(kField, kArea));

} // namespace
