// TextArea: "\r" line breaks, its property list, and text size set in code.
#include "TestWindow.h"

#include "platform/TextArea.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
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
    const QString text = QStringLiteral("一行目\r二行目\r\r四行目\r");
    area->SetText(text);
    const QTextDocument* document = area->document();
    ASSERT_EQ(document->blockCount(), 5);
    EXPECT_EQ(document->findBlockByNumber(0).text(), "一行目");
    EXPECT_EQ(document->findBlockByNumber(1).text(), "二行目");
    EXPECT_EQ(document->findBlockByNumber(2).text(), "");
    EXPECT_EQ(document->findBlockByNumber(3).text(), "四行目");
    EXPECT_EQ(area->Text(), text);
}

TEST_F(TextAreaTest, TextKeepsNonBreakingSpacesAndTypedLineBreaksReadAsCarriageReturns) {
    TextArea* area = makeArea(controlList("Area", 0, 0, 280, 166).bytes());
    area->SetText(QStringLiteral("a\u00A0b"));
    EXPECT_EQ(area->Text(), QStringLiteral("a\u00A0b"));
    area->moveCursor(QTextCursor::End);
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, "c");
    EXPECT_EQ(area->Text(), QStringLiteral("a\u00A0b\rc"));
}

TEST_F(TextAreaTest, FullListIsAppliedToTheArea) {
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
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->lineWrapMode(), QTextEdit::WidgetWidth);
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
    EXPECT_TRUE(area->tabChangesFocus());
    EXPECT_EQ(area->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_FALSE(area->AutomaticallyCheckSpelling());
}

TEST_F(TextAreaTest, TextSizeAndUnitSetBeforeTheListStay) {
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

} // namespace
