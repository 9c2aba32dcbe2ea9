// TextField: its property list, the same-text guard and the KeyDown hook.
#include "TestWindow.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/TextField.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using platformtest::controlList;

namespace {

class TextFieldTest : public platformtest::WindowFixture<> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->SetWidth(400);
        window->SetHeight(200);
    }

    TextField* makeField(const QString& name, const QByteArray& list) {
        return platformtest::makeControl<TextField>(*window, ControlClass::TextField, name, list);
    }

    // Shows the window and puts the keyboard focus in the field.
    void focus(TextField* field) {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        field->setFocus();
    }
};

TEST_F(TextFieldTest, FullListIsAppliedToTheField) {
    PropertyListWriter list = controlList("Name1", 10, 20, 120, 22, 0, 4);
    list.boolean("TabStop", false)
        .boolean("Border", false)
        .boolean("Password", true)
        .boolean("UseFocusRing", false)
        .color("TextColor", QColor(0, 0, 255))
        .color("BackColor", QColor(255, 255, 0))
        .boolean("Enabled", false)
        .string("Format", "#.00")
        .boolean("Visible", true)
        .string("HelpTag", "名前")
        .boolean("AutoDeactivate", false)
        .string("TextFont", "System")
        .boolean("Bold", true)
        .boolean("Italic", true)
        .boolean("Underline", true)
        .string("CueText", "氏名")
        .string("Text", "山田")
        .string("Mask", "999")
        .boolean("ReadOnly", true)
        .int32("LimitText", 6)
        .boolean("AcceptTabs", true)
        .int32("Alignment", 2)
        .boolean("AutomaticallyCheckSpelling", true)
        .string("DataSource", "src")
        .string("DataField", "fld");
    TextField* field = makeField("Name1", list.bytes());

    EXPECT_EQ(field->Name(), "Name1");
    EXPECT_EQ(field->objectName(), "Name1");
    EXPECT_EQ(field->geometry(), QRect(10, 20, 120, 22));
    EXPECT_EQ(field->TabIndex(), 4);
    EXPECT_FALSE(field->TabStop());
    EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(field->hasFrame());
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(field->UseFocusRing());
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->Format(), "#.00");
    EXPECT_EQ(field->toolTip(), "名前");
    EXPECT_FALSE(field->AutoDeactivate());
    EXPECT_EQ(field->font().family(), QApplication::font(field).family());
    EXPECT_TRUE(field->font().bold());
    EXPECT_TRUE(field->font().italic());
    EXPECT_TRUE(field->font().underline());
    EXPECT_EQ(field->placeholderText(), "氏名");
    EXPECT_EQ(field->text(), "山田");
    EXPECT_EQ(field->Mask(), "999");
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->maxLength(), 6);
    EXPECT_TRUE(field->AcceptTabs());
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(field->AutomaticallyCheckSpelling());
    EXPECT_EQ(field->DataSource(), "src");
    EXPECT_EQ(field->DataField(), "fld");
}

TEST_F(TextFieldTest, LimitTextZeroMeansNoLimit) {
    TextField* field =
        makeField("Field", controlList("Field", 0, 0, 100, 22).int32("LimitText", 3).bytes());
    focus(field);
    QTest::keyClicks(field, "abcdef");
    EXPECT_EQ(field->Text(), "abc");
    field->SetLimitText(0);
    const QString longText(40000, QLatin1Char('x'));
    field->SetText(longText);
    EXPECT_EQ(field->LimitText(), 0);
    // Qt's own cap is the only one left.
    EXPECT_EQ(field->Text().size(), 32767);
}

TEST_F(TextFieldTest, SettingTheTextItHoldsKeepsCaretSelectionAndUndo) {
    TextField* field = makeField("Field", controlList("Field", 0, 0, 100, 22).bytes());
    focus(field);
    QTest::keyClicks(field, "hello");
    field->setSelection(1, 3);
    ASSERT_TRUE(field->isUndoAvailable());

    field->SetText("hello");

    EXPECT_EQ(field->selectedText(), "ell");
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_TRUE(field->isUndoAvailable());

    field->SetText("other");
    EXPECT_EQ(field->Text(), "other");
    EXPECT_FALSE(field->hasSelectedText());
}

struct KeyHookCase {
    bool consume;
    const char* expectedText;
};

class KeyDownTest : public TextFieldTest, public ::testing::WithParamInterface<KeyHookCase> {};

TEST_P(KeyDownTest, HandlerSeesEachKeyBeforeTheFieldAndDecidesWhetherItIsConsumed) {
    TextField* field = makeField("Field", controlList("Field", 0, 0, 100, 22).bytes());
    struct Call {
        QObject* target;
        TextField* field;
        QString key;
        QString textBefore;
    };
    std::vector<Call> calls;
    const bool consume = GetParam().consume;
    KeyDownFunction hook = [&](QObject* target, TextField* f, const QString& key) {
        calls.push_back({target, f, key, f->Text()});
        return consume && key == "x";
    };
    RuntimeAddEventHandler(
        field, EventId::KeyDown,
        RuntimeCreateDelegate(hook, window, "( TextField, String ) as Boolean", 1));
    focus(field);

    QTest::keyClicks(field, "axb");

    EXPECT_EQ(field->Text(), GetParam().expectedText);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].target, window);
    EXPECT_EQ(calls[0].field, field);
    EXPECT_EQ(calls[0].key, "a");
    EXPECT_EQ(calls[0].textBefore, "");
    EXPECT_EQ(calls[1].key, "x");
    EXPECT_EQ(calls[1].textBefore, "a");
    EXPECT_EQ(calls[2].key, "b");
}

INSTANTIATE_TEST_SUITE_P(Results, KeyDownTest,
                         ::testing::Values(KeyHookCase{true, "ab"}, KeyHookCase{false, "axb"}));

TEST_F(TextFieldTest, HookThatResetsTheTextOnEveryKeyLetsTypingThrough) {
    // A hook may set the field's text to what it already holds on every key;
    // the key must still land where the caret is.
    TextField* field = makeField("Field", controlList("Field", 0, 0, 100, 22).bytes());
    KeyDownFunction hook = [](QObject*, TextField* f, const QString&) {
        f->SetText(f->Text());
        return false;
    };
    RuntimeAddEventHandler(
        field, EventId::KeyDown,
        RuntimeCreateDelegate(hook, window, "( TextField, String ) as Boolean", 1));
    focus(field);
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClicks(field, "X");
    EXPECT_EQ(field->Text(), "aXbc");
}

} // namespace
