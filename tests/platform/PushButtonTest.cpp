// PushButton: its property list, its caption, and the default and cancel
// buttons of a window.
#include "TestWindow.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class PushButtonTest : public WindowFixture<> {
protected:
    // Builds a button from a finished property list through makeControl, with the list written out
    // as bytes.
    PushButton* makeButton(const QString& name, PropertyListWriter list) {
        return makeControl<PushButton>(*window, ControlClass::PushButton, name, list.bytes());
    }

    // Binds the Action event of the button to a handler that appends the clicked button to
    // clicked. Tests can then check both how many clicks there were and in what order.
    void bindCounter(PushButton* button) {
        ActionFunction count = [this](QObject*, PushButton* b) { clicked.push_back(b); };
        RuntimeAddEventHandler(button, EventId::Action,
                               RuntimeCreateDelegate(count, window, "( PushButton )", 1));
    }

    std::vector<PushButton*> clicked;
};

TEST_F(PushButtonTest, FullListIsAppliedToTheButton) {
    // The last two arguments are the page, where 0 means none, and the TabIndex, here 3.
    PropertyListWriter list = controlList("PushButton1", 8, 9, 80, 20, 0, 3);
    list.boolean("TabStop", true)
        .string("Caption", "自動保存")
        .boolean("Default", true)
        .boolean("Cancel", true)
        .boolean("Enabled", true)
        .boolean("Visible", true)
        .string("HelpTag", "help")
        .boolean("AutoDeactivate", true)
        .int32("ButtonStyle", 0)
        .string("TextFont", "System")
        .boolean("Bold", true)
        .boolean("Italic", false)
        .boolean("Underline", false)
        .string("InitialParent", "");
    PushButton* button = makeButton("PushButton1", list);
    // Caption keeps the text as given. With no '&' in it, Qt's own text is the same.
    EXPECT_EQ(button->Caption(), "自動保存");
    EXPECT_EQ(button->text(), "自動保存");
    EXPECT_TRUE(button->Default());
    // The framework's Default also sets Qt's default-button state, which Return uses.
    EXPECT_TRUE(button->isDefault());
    EXPECT_TRUE(button->Cancel());
    EXPECT_EQ(button->ButtonStyle(), 0);
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->geometry(), QRect(8, 9, 80, 20));
    // TabStop true shows up as Tab focus in the Qt focus policy.
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
}

TEST_F(PushButtonTest, AmpersandInTheCaptionIsShownNotTakenAsAMnemonic) {
    PushButton* button = makeButton("B", controlList("B", 0, 0, 80, 20).string("Caption", "A&B"));
    // Qt reads a single '&' as a mnemonic marker, so the shown text doubles it. Caption still
    // returns the original "A&B".
    EXPECT_EQ(button->text(), "A&&B");
    EXPECT_EQ(button->Caption(), "A&B");
}

TEST_F(PushButtonTest, ReturnInAFieldClicksTheDefaultButtonAndEscapeTheCancelButton) {
    PushButton* ok = makeButton("Ok", controlList("Ok", 0, 0, 80, 20).boolean("Default", true));
    PushButton* cancel =
        makeButton("Cancel", controlList("Cancel", 90, 0, 80, 20).boolean("Cancel", true));
    auto* field = makeControl<TextField>(*window, ControlClass::TextField, "Field",
                                         controlList("Field", 0, 30, 80, 20).bytes());
    bindCounter(ok);
    bindCounter(cancel);
    // The window must be shown and active, with the field focused, before the key clicks.
    // Otherwise the keys would not reach the field and no button would be clicked.
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field->setFocus();

    // Return in the field goes to the default button and Escape to the cancel button. Neither
    // button has the focus.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);

    // Exactly two clicks, default first and then cancel, in the order the keys were sent.
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0], ok);
    EXPECT_EQ(clicked[1], cancel);
}

} // namespace
