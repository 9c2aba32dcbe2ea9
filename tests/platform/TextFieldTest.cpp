// TextField: its property list, its length limits, the same-text guard and
// the KeyDown hook.
#include "TestWindow.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/TextField.h"
#include "platform/core/TextLimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TextFieldTest : public WindowFixture<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        window->SetWidth(400);
        window->SetHeight(200);
    }

    TextField* makeField(const QString& name, const QByteArray& list) {
        return makeControl<TextField>(*window, ControlClass::TextField, name, list);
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

TEST_F(TextFieldTest, LimitTextCapsWhatIsTypedAndPasted) {
    TextField* field =
        makeField("Field", controlList("Field", 0, 0, 100, 22).int32("LimitText", 3).bytes());
    focus(field);
    QTest::keyClicks(field, "abcdef");
    EXPECT_EQ(field->Text(), "abc");
    field->clear();
    QGuiApplication::clipboard()->setText("uvwxyz");
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(field->Text(), "uvw");
}

// A text a little longer than the ceiling of 100,000 characters, and well
// beyond QLineEdit's own default cap of 32,767.
const QString& longText() {
    static const QString text = [] {
        QString t;
        for (int i = 0; t.size() < 100'000; ++i)
            t += QStringLiteral("名前%1 ").arg(i);
        return t;
    }();
    return text;
}

// Without a LimitText of its own below the ceiling, a field holds the first
// 100,000 characters of whatever comes in; its LimitText reads back as set.
class CeilingTest : public TextFieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(CeilingTest, FieldKeepsTheFirstHundredThousandCharactersPastedSetComposedOrTyped) {
    TextField* field = makeField(
        "Field", controlList("Field", 0, 0, 100, 22).int32("LimitText", GetParam()).bytes());
    EXPECT_EQ(field->LimitText(), GetParam());
    focus(field);
    const QString twice = longText() + longText();
    const QString kept = twice.left(kTextCeiling);
    QGuiApplication::clipboard()->setText(twice);
    QTest::keySequence(field, QKeySequence::Paste);
    // Sizes first: a failure then prints a number, not the whole text.
    ASSERT_EQ(field->Text().size(), kTextCeiling);
    EXPECT_TRUE(field->Text() == kept);

    // Full: keys and input methods add nothing; once a character is gone
    // typing goes on.
    QTest::keyClicks(field, "!");
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, "?");
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("漢字"));
    QCoreApplication::sendEvent(field, &composed);
    ASSERT_EQ(field->Text().size(), kTextCeiling);
    EXPECT_TRUE(field->Text() == kept);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "?");
    ASSERT_EQ(field->Text().size(), kTextCeiling);
    EXPECT_TRUE(field->Text() == "?" + kept.mid(1));

    field->SetText(twice);
    ASSERT_EQ(field->Text().size(), kTextCeiling);
    EXPECT_TRUE(field->Text() == kept);
    // The same long text again is the text the field holds: nothing moves.
    field->setCursorPosition(5);
    field->SetText(twice);
    EXPECT_EQ(field->cursorPosition(), 5);
}

// 0 means no limit of its own, and a negative limit the same; a larger one
// gives way to the ceiling.
INSTANTIATE_TEST_SUITE_P(Limits, CeilingTest,
                         ::testing::Values(0, -1, kTextCeiling + 1, 1'000'000));

// The ways text comes into a field, each at the end of its text.
struct FieldEntry {
    const char* what;
    std::function<void(TextField*, const QString&)> put;
};

const FieldEntry kFieldEntries[] = {
    {"typed",
     [](TextField* field, const QString& text) {
         QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
     }},
    {"composed",
     [](TextField* field, const QString& text) {
         QInputMethodEvent composed;
         composed.setCommitString(text);
         QCoreApplication::sendEvent(field, &composed);
     }},
    {"pasted",
     [](TextField* field, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keySequence(field, QKeySequence::Paste);
     }},
    // As a drag from another control of the game brings it.
    {"dropped",
     [](TextField* field, const QString& text) {
         QMimeData data;
         data.setText(text);
         const QPoint at(field->width() - 3, field->height() / 2);
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(field, &enter);
         QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(field, &drop);
     }},
    {"set", [](TextField* field, const QString& text) { field->SetText(field->Text() + text); }},
};

struct WholeCharacterCase {
    const char* held;
    const char* incoming;
    const char* kept;
};

void PrintTo(const WholeCharacterCase& c, std::ostream* out) {
    *out << c.held << " + " << c.incoming;
}

class WholeCharacterTest
    : public TextFieldTest,
      public ::testing::WithParamInterface<std::tuple<WholeCharacterCase, int>> {};

// Room for an odd number of code units: an emoji takes two, and the cut
// falls before the one that does not fit whole, never inside it.
TEST_P(WholeCharacterTest, CutAtTheLimitEndsBeforeACharacterThatDoesNotFit) {
    const auto& [c, entry] = GetParam();
    TextField* field =
        makeField("Field", controlList("Field", 0, 0, 200, 22).int32("LimitText", 5).bytes());
    focus(field);
    field->SetText(QString::fromUtf8(c.held));
    field->end(false);

    kFieldEntries[entry].put(field, QString::fromUtf8(c.incoming));

    EXPECT_EQ(field->Text(), QString::fromUtf8(c.kept)) << kFieldEntries[entry].what;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, WholeCharacterTest,
    ::testing::Combine(::testing::Values(WholeCharacterCase{"abcd", "😀", "abcd"},
                                         WholeCharacterCase{"ab", "😀😀", "ab😀"}),
                       ::testing::Range(0, static_cast<int>(std::size(kFieldEntries)))));

// A lower LimitText cuts what the field holds the same way, and reads back
// as set.
TEST_F(TextFieldTest, LoweringTheLimitKeepsEveryCharacterWhole) {
    TextField* field = makeField("Field", controlList("Field", 0, 0, 200, 22).bytes());
    field->SetText(QStringLiteral("ab😀😀"));
    field->SetLimitText(5);
    EXPECT_EQ(field->Text(), QStringLiteral("ab😀"));
    EXPECT_EQ(field->LimitText(), 5);
    EXPECT_EQ(field->maxLength(), 5);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    // The paints over `ms` milliseconds of the event loop, once those pending
    // have been done.
    int paintsOver(int ms) {
        QCoreApplication::processEvents();
        count_ = 0;
        QTest::qWait(ms);
        return count_;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    int count_ = 0;
};

TEST_F(TextFieldTest, CaretHoldsStillWhileTheFocusedFieldHoldsAVeryLongText) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(40);
    TextField* field = makeField("Field", controlList("Field", 0, 0, 100, 22).bytes());
    TextField* other = makeField("Other", controlList("Other", 0, 40, 100, 22).bytes());
    PaintCounter fieldPaints(field);
    PaintCounter otherPaints(other);
    focus(field);
    EXPECT_GT(fieldPaints.paintsOver(200), 0) << "a short text: the caret blinks";
    QGuiApplication::clipboard()->setText(longText() + longText());
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(fieldPaints.paintsOver(200), 0) << "a very long text: the caret holds still";

    other->setFocus();
    EXPECT_GT(otherPaints.paintsOver(200), 0) << "the next field blinks again";
    field->setFocus();
    EXPECT_EQ(fieldPaints.paintsOver(200), 0);
    delete field;
    EXPECT_EQ(hints->cursorFlashTime(), 40) << "nothing holds the caret once the field is gone";
    other->setFocus();
    EXPECT_GT(otherPaints.paintsOver(200), 0);
    hints->setCursorFlashTime(flashTime);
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

// The paste key reaches the hook before the field pastes; a hook that
// consumes it stops the paste.
TEST_P(KeyDownTest, HandlerSeesThePasteKeyFirst) {
    TextField* field = makeField("Field", controlList("Field", 0, 0, 100, 22).bytes());
    QStringList seen;
    const bool consume = GetParam().consume;
    KeyDownFunction hook = [&](QObject*, TextField* f, const QString&) {
        seen << f->Text();
        return consume;
    };
    RuntimeAddEventHandler(
        field, EventId::KeyDown,
        RuntimeCreateDelegate(hook, window, "( TextField, String ) as Boolean", 1));
    focus(field);
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keySequence(field, QKeySequence::Paste);
    // Ctrl and V, each before the field had anything pasted.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.join(QString()), "");
    EXPECT_EQ(field->Text(), consume ? "" : "pasted");
}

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
