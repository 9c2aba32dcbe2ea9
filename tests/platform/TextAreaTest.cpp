// TextArea: "\r" line breaks, its property list, text size set in code, and
// its length limit on every way text comes in.
#include "TestWindow.h"

#include "platform/TextArea.h"
#include "platform/core/TextLimit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TextAreaTest : public WindowFixture<> {
protected:
    TextArea* makeArea(const QByteArray& list) {
        return makeControl<TextArea>(*window, ControlClass::TextArea, "Area", list);
    }
};

TEST_F(TextAreaTest, CarriageReturnsShowAsLinesAndReadBackUnchanged) {
    TextArea* area = makeArea(controlList("Area", 0, 0, 280, 166).bytes());
    // The text has four "\r": two in a row and one at the very end. So the document should hold
    // five blocks: three with text, an empty one between "二行目" and "四行目", and an empty last one.
    const QString text = QStringLiteral("一行目\r二行目\r\r四行目\r");
    area->SetText(text);
    const QTextDocument* document = area->document();
    ASSERT_EQ(document->blockCount(), 5);
    EXPECT_EQ(document->findBlockByNumber(0).text(), "一行目");
    EXPECT_EQ(document->findBlockByNumber(1).text(), "二行目");
    EXPECT_EQ(document->findBlockByNumber(2).text(), "");
    EXPECT_EQ(document->findBlockByNumber(3).text(), "四行目");
    // Text() gives back "\r" between the blocks, not the document's own paragraph separator, so
    // the text read back equals the text that was set, trailing break included.
    EXPECT_EQ(area->Text(), text);
}

TEST_F(TextAreaTest, TextKeepsNonBreakingSpacesAndTypedLineBreaksReadAsCarriageReturns) {
    TextArea* area = makeArea(controlList("Area", 0, 0, 280, 166).bytes());
    // U+00A0 must survive SetText and Text() as it is; turning it into a plain space would fail
    // here.
    area->SetText(QStringLiteral("a\u00A0b"));
    EXPECT_EQ(area->Text(), QStringLiteral("a\u00A0b"));
    area->moveCursor(QTextCursor::End);
    // A Return typed on the keyboard starts a new block, and Text() must report that break as
    // "\r", the same as breaks that came in through SetText.
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, "c");
    EXPECT_EQ(area->Text(), QStringLiteral("a\u00A0b\rc"));
}

TEST_F(TextAreaTest, FullListIsAppliedToTheArea) {
    // Page 2 and TabIndex 7 go in the common head of the list; the items after it follow the order
    // a window's creation step writes for a TextArea.
    PropertyListWriter list = controlList("Area", 30, 40, 280, 166, 2, 7);
    list.boolean("TabStop", true)
        .boolean("Border", false)
        .boolean("Multiline", true)
        .boolean("ScrollbarHorizontal", false)
        .boolean("ScrollbarVertical", true)
        .boolean("Styled", false)
        .boolean("UseFocusRing", false)
        .color("TextColor", QColor(0, 0, 0))
        .color("BackColor", QColor(255, 255, 255))
        .boolean("Enabled", true)
        .string("Format", "")
        .boolean("Visible", true)
        .string("HelpTag", "profile")
        .boolean("AutoDeactivate", true)
        .boolean("HideSelection", false)
        .string("TextFont", "System")
        .boolean("Bold", false)
        .boolean("Italic", true)
        .boolean("Underline", false)
        .string("Text", "line 1\rline 2")
        .string("Mask", "")
        .boolean("ReadOnly", true)
        .int32("LimitText", 0)
        .boolean("AcceptTabs", false)
        .int32("Alignment", 1)
        .boolean("AutomaticallyCheckSpelling", false)
        .string("DataSource", "")
        .string("DataField", "");
    TextArea* area = makeArea(list.bytes());

    EXPECT_EQ(area->geometry(), QRect(30, 40, 280, 166));
    EXPECT_EQ(area->TabPanelIndex(), 2);
    EXPECT_EQ(area->TabIndex(), 7);
    // Border false expects no frame, and Multiline true expects wrapping at the widget's width.
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->lineWrapMode(), QTextEdit::WidgetWidth);
    // ScrollbarHorizontal false turns the horizontal bar off; ScrollbarVertical true gives a bar
    // shown as needed, not always on.
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(area->Styled());
    EXPECT_FALSE(area->UseFocusRing());
    EXPECT_FALSE(area->HideSelection());
    EXPECT_EQ(area->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(area->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(area->toolTip(), "profile");
    EXPECT_TRUE(area->font().italic());
    EXPECT_EQ(area->document()->blockCount(), 2);
    EXPECT_TRUE(area->isReadOnly());
    // AcceptTabs false means Tab moves the focus instead of being typed into the text.
    EXPECT_TRUE(area->tabChangesFocus());
    // An Alignment of 1 is expected to centre the text horizontally.
    EXPECT_EQ(area->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_FALSE(area->AutomaticallyCheckSpelling());
}

TEST_F(TextAreaTest, TextSizeAndUnitSetBeforeTheListStay) {
    // The area is made without Constructor or makeControl, so SetTextSize and SetTextUnit run
    // before any list. The list that follows has a font and Bold but no size, and the size set
    // earlier must still reach the font.
    RectControl* control = window->New(ControlClass::TextArea);
    window->AddControl("Area", control);
    RuntimeCheckCast<TextArea>(window->ControlByName("Area"))->SetTextSize(20.0);
    RuntimeCheckCast<TextArea>(window->ControlByName("Area"))->SetTextUnit(0);
    PropertyListWriter list = controlList("Area", 0, 0, 280, 166);
    list.string("TextFont", "System").boolean("Bold", true).string("Text", "profile");
    auto* area = RuntimeCheckCast<TextArea>(window->ControlByName("Area"));
    SetProperties(*area, list.bytes());
    EXPECT_DOUBLE_EQ(area->TextSize(), 20.0);
    EXPECT_EQ(area->TextUnit(), 0);
    EXPECT_DOUBLE_EQ(area->font().pointSizeF(), 20.0);
    EXPECT_TRUE(area->font().bold());
}

// The ways text comes into an area. Each puts `text` in at the start.
struct Entry {
    // Shown after the test's name on failure, to tell the four ways apart.
    const char* what;
    // How many characters it brings: typing and composing bring few,
    // pastes and drops as many as the clipboard holds.
    qsizetype length;
    std::function<void(TextArea*, const QString&)> put;
};

// Every way puts the caret at the start first, so the incoming text lands before the filler and
// the expected result is always "XY" followed by the filler.
const Entry kEntries[] = {
    {"typing", 3,
     [](TextArea* area, const QString& text) {
         area->moveCursor(QTextCursor::Start);
         QTest::keyClicks(area, text);
     }},
    {"input method", 3,
     [](TextArea* area, const QString& text) {
         area->moveCursor(QTextCursor::Start);
         // A commit with no preedit text inserts the whole string at the caret in one event.
         QInputMethodEvent composed;
         composed.setCommitString(text);
         QCoreApplication::sendEvent(area, &composed);
     }},
    {"paste", 1'000'000,
     [](TextArea* area, const QString& text) {
         area->moveCursor(QTextCursor::Start);
         QGuiApplication::clipboard()->setText(text);
         QTest::keySequence(area, QKeySequence::Paste);
     }},
    {"drop", 1'000'000,
     [](TextArea* area, const QString& text) {
         QMimeData data;
         data.setText(text);
         // Dropped on the left half of the first character, in view.
         area->moveCursor(QTextCursor::Start);
         area->ensureCursorVisible();
         // One pixel right of the caret's centre, so the drop resolves to position 0.
         const QPoint at = area->cursorRect().center() + QPoint(1, 0);
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         // Both events go to the viewport, where a scroll area takes its drag and drop events, in
         // the order a real drag delivers them.
         QCoreApplication::sendEvent(area->viewport(), &enter);
         QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(area->viewport(), &drop);
     }},
};

// limitText is what the list sets; holds is how many characters the area must then keep.
struct Limit {
    std::int32_t limitText;
    int holds;
};

// Lets gtest name each case by its LimitText instead of printing raw bytes.
void PrintTo(const Limit& limit, std::ostream* out) {
    *out << "LimitText " << limit.limitText;
}

class TextAreaLimitTest : public TextAreaTest,
                          public ::testing::WithParamInterface<std::tuple<Limit, int>> {
protected:
    const Limit& limit() const { return std::get<0>(GetParam()); }
    // The index comes from Range(0, size of kEntries), so it always falls inside the table.
    const Entry& entry() const { return kEntries[std::get<1>(GetParam())]; }
};

// A nearly full area takes what fits of the text that comes in, and no more.
TEST_P(TextAreaLimitTest, NearlyFullAreaTakesWhatFits) {
    TextArea* area =
        makeArea(controlList("Area", 0, 0, 280, 166).int32("LimitText", limit().limitText).bytes());
    EXPECT_EQ(area->LimitText(), limit().limitText);
    // Shown, active and focused, so the keys and the paste shortcut reach the area.
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    area->setFocus();
    // Full but for two characters, one of them a line break.
    const QString filler = QString(limit().holds - 4, QLatin1Char('a')) + QStringLiteral("\rb");
    area->SetText(filler);
    // Typing gets "XYZ"; a paste or drop gets "XY" and 999,998 'Z's, all of which must be cut.
    const QString text = QStringLiteral("XY") + QString(entry().length - 2, QLatin1Char('Z'));

    entry().put(area, text);

    const QString held = area->Text();
    ASSERT_EQ(held.size(), limit().holds) << entry().what;
    // Only "XY" fits; the 'Z's are dropped and the filler is untouched behind them.
    EXPECT_TRUE(held == QStringLiteral("XY") + filler) << entry().what;
}

// A LimitText of 0 falls back to the ceiling, and one above the ceiling gives way to it. Each of
// the three limits runs with all four entries: 12 cases.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextAreaLimitTest,
    ::testing::Combine(::testing::Values(Limit{0, kAreaCeiling}, Limit{6, 6},
                                         Limit{kAreaCeiling + 1, kAreaCeiling}),
                       ::testing::Range(0, static_cast<int>(std::size(kEntries)))));

TEST_F(TextAreaTest, SetTextKeepsWhatFitsAndALineBreakCountsAsOne) {
    TextArea* area = makeArea(controlList("Area", 0, 0, 280, 166).int32("LimitText", 4).bytes());
    // "\r\n" is kept as one break and reads back as "\r". With a limit of 4 that leaves "ab", the
    // break and "c".
    area->SetText(QStringLiteral("ab\r\ncdef"));
    EXPECT_EQ(area->Text(), QStringLiteral("ab\rc"));
    // Twice the ceiling is still cut to this area's own limit of 4.
    area->SetText(QString(2 * kAreaCeiling, QLatin1Char('x')));
    EXPECT_EQ(area->Text(), QStringLiteral("xxxx"));

    // "Open" has no LimitText, so the ceiling bounds it.
    TextArea* open = makeControl<TextArea>(*window, ControlClass::TextArea, "Open",
                                           controlList("Open", 0, 0, 280, 166).bytes());
    // Cut before a character that would not fit whole.
    const QString longText = QString(kAreaCeiling - 1, QLatin1Char('y')) + QStringLiteral("😀");
    open->SetText(longText);
    ASSERT_EQ(open->Text().size(), kAreaCeiling - 1);
    EXPECT_TRUE(open->Text() == longText.left(kAreaCeiling - 1));
    // The same text again changes nothing: the caret stays.
    QTextCursor cursor = open->textCursor();
    cursor.setPosition(7);
    open->setTextCursor(cursor);
    // Cut to the ceiling, longText equals what the area already holds, so this counts as the same
    // text and the caret at 7 must not move.
    open->SetText(longText);
    EXPECT_EQ(open->textCursor().position(), 7);
}

} // namespace
