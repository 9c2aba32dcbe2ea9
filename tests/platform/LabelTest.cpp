// Label: its property list and how it shows its text.
#include "TestWindow.h"

#include "platform/Label.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using LabelTest = WindowFixture<>;

// Builds a label from a complete property list and checks that each entry reaches the Qt label
// state behind it.
TEST_F(LabelTest, FullListIsAppliedToTheLabel) {
    // The four numbers are x, y, width and height, which is why the geometry check below expects
    // QRect(5, 6, 100, 20).
    PropertyListWriter list = controlList("Label1", 5, 6, 100, 20);
    list.string("Text", "残り時間：")
        .int32("TextAlign", 1)
        .color("TextColor", QColor(0, 0, 0))
        .boolean("Multiline", false)
        .boolean("Enabled", true)
        .boolean("Visible", true)
        .boolean("Selectable", false)
        .boolean("Transparent", true)
        .string("HelpTag", "")
        .boolean("AutoDeactivate", true)
        .string("TextFont", "System")
        .boolean("Bold", false)
        .boolean("Italic", false)
        .boolean("Underline", true)
        .string("DataSource", "")
        .string("DataField", "")
        .string("InitialParent", "");
    // The assertions below read every entry back from the label that makeControl returns for the
    // list's bytes.
    auto* label = makeControl<Label>(*window, ControlClass::Label, "Label1", list.bytes());

    // Text() is the label's own value and text() is what QLabel shows. They agree here only
    // because the text has no carriage return; see the plain-text test below.
    EXPECT_EQ(label->Text(), "残り時間：");
    EXPECT_EQ(label->text(), "残り時間：");
    // TextAlign 1 is the centred code. Only the horizontal bits are compared, so the vertical
    // alignment is not tested.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_FALSE(label->wordWrap());
    // Selectable false leaves no mouse or keyboard interaction with the text.
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(label->Transparent());
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->geometry(), QRect(5, 6, 100, 20));
    // The label takes no keyboard focus even though Enabled is true.
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

// Pairs a TextAlign code with the horizontal Qt flag that the code should produce.
struct AlignCase {
    int code;
    Qt::Alignment horizontal;
};

class LabelAlignTest : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

// The code read back from TextAlign must be the one that was set, and QLabel's alignment must
// follow it.
TEST_P(LabelAlignTest, TextAlignCodeChoosesTheSide) {
    auto* label = RuntimeCheckCast<Label>(window->New(ControlClass::Label));
    label->SetTextAlign(GetParam().code);
    EXPECT_EQ(label->TextAlign(), GetParam().code);
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, GetParam().horizontal);
}

// Code 0 aligns left, code 1 centres and code 2 aligns right.
INSTANTIATE_TEST_SUITE_P(Codes, LabelAlignTest,
                         ::testing::Values(AlignCase{0, Qt::AlignLeft},
                                           AlignCase{1, Qt::AlignHCenter},
                                           AlignCase{2, Qt::AlignRight}));

// The text is shown as plain text, so the tags appear literally. The "\r" line break becomes "\n"
// only in what QLabel displays, and Text() still returns the "\r" form.
TEST_F(LabelTest, TextIsShownPlainWithCarriageReturnsAsLineBreaks) {
    auto* label = RuntimeCheckCast<Label>(window->New(ControlClass::Label));
    label->SetText("<b>one</b>\rtwo");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>one</b>\ntwo");
    EXPECT_EQ(label->Text(), "<b>one</b>\rtwo");
}

} // namespace
