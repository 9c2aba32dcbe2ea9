// Delegates and event binding: a click runs its bound handler once; a
// delegate whose target is gone raises NilObjectException and runs nothing.
#include "TestWindow.h"

#include "support/ModalBoxCatcher.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/PushButton.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/core/Exceptions.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window class with handler methods, as a game window has.
class HandlerWindow : public TestWindow {
public:
    // Each button passed to the handler, in order, so a test can count the calls and see which
    // control arrived.
    std::vector<PushButton*> actions;
    std::vector<QString> keys;

    void Button_Action(PushButton* button) { actions.push_back(button); }
    // Returns false, and the field still takes the key: the test sees both the key text passed in
    // and "q" in the field.
    bool Field_KeyDown(TextField*, const QString& key) {
        keys.push_back(key);
        return false;
    }
};

class DelegateTest : public WindowFixture<HandlerWindow> {
protected:
    // A PushButton named name at 10, 10, sized 80 x 20, built from a control list made for it.
    PushButton* makeButton(const QString& name) {
        return makeControl<PushButton>(*window, ControlClass::PushButton, name,
                                       controlList(name, 10, 10, 80, 20).bytes());
    }
};

TEST_F(DelegateTest, ClickRunsTheBoundMethodOnceWithTheButton) {
    PushButton* button = makeButton("Button");
    PushButton* other = makeButton("Other");
    // The signature string must match the Action event's form; the checks in
    // BindingIsCheckedAgainstTheControlAndTheEvent show that a mismatch raises at binding time.
    RuntimeAddEventHandler(
        button, EventId::Action,
        RuntimeCreateDelegate(&HandlerWindow::Button_Action, window, "( PushButton )", 1));
    window->show();
    // The window must be exposed before the synthetic click, or the click would not reach the
    // button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QTest::mouseClick(button, Qt::LeftButton);
    // The other button has no handler bound, so this click must add nothing to actions.
    QTest::mouseClick(other, Qt::LeftButton);

    ASSERT_EQ(window->actions.size(), 1u);
    EXPECT_EQ(window->actions[0], button);
}

TEST_F(DelegateTest, KeyDownMethodGetsTheKeyText) {
    auto* field = makeControl<TextField>(*window, ControlClass::TextField, "Field",
                                         controlList("Field", 10, 40, 80, 20).bytes());
    RuntimeAddEventHandler(field, EventId::KeyDown,
                           RuntimeCreateDelegate(&HandlerWindow::Field_KeyDown, window,
                                                 "( TextField, String ) as Boolean", 1));
    QTest::keyClick(field, Qt::Key_Q);
    // With no modifier held, Qt::Key_Q reaches the handler as lowercase "q".
    EXPECT_EQ(window->keys, std::vector<QString>{"q"});
    EXPECT_EQ(field->Text(), "q");
}

TEST_F(DelegateTest, DelegateWhoseTargetIsGoneRaisesAndCallsNothing) {
    int calls = 0;
    auto* target = new QObject;
    ActionFunction action = [&](QObject*, PushButton*) { ++calls; };
    KeyDownFunction key = [&](QObject*, TextField*, const QString&) { return ++calls, true; };
    // A weak target is tracked without being owned, so deleting it leaves the delegate in place
    // and makes target() answer null.
    auto onAction = RuntimeCreateDelegate(action, target, "( PushButton )", Delegate::kWeakTarget);
    auto onKey = RuntimeCreateDelegate(key, target, "( TextField, String ) as Boolean",
                                       Delegate::kWeakTarget);
    EXPECT_EQ(onAction->target(), target);

    delete target;

    EXPECT_EQ(onAction->target(), nullptr);
    // With its target gone, invoking either form raises before the function runs, which keeps
    // calls at 0.
    EXPECT_THROW(onAction->invokeAction(nullptr), NilObjectException);
    EXPECT_THROW(onKey->invokeKeyDown(nullptr, "a"), NilObjectException);
    EXPECT_EQ(calls, 0);
}

TEST_F(DelegateTest, MethodDelegateOfAGoneWindowRaisesAndCallsNothing) {
    // The window is deleted while the delegate still names one of its methods; invoking afterwards
    // must raise rather than call into freed memory.
    QPointer<HandlerWindow> gone = new HandlerWindow;
    auto delegate =
        RuntimeCreateDelegate(&HandlerWindow::Button_Action, gone.data(), "( PushButton )", 1);
    delete gone.data();
    EXPECT_THROW(delegate->invokeAction(nullptr), NilObjectException);
}

TEST_F(DelegateTest, KindZeroHoldsNoTarget) {
    QObject target;
    QObject* seen = &target;
    ActionFunction action = [&](QObject* t, PushButton*) { seen = t; };
    // With this kind, target() is null even though a target was passed, and the function receives
    // null; seen starts at &target so that the change to null shows.
    auto delegate = RuntimeCreateDelegate(action, &target, "( PushButton )", Delegate::kNoTarget);
    EXPECT_EQ(delegate->target(), nullptr);
    delegate->invokeAction(nullptr);
    EXPECT_EQ(seen, nullptr);
    // Kind 2 is refused when the delegate is made.
    EXPECT_THROW(RuntimeCreateDelegate(action, &target, "( PushButton )", 2), RuntimeException);
}

TEST_F(DelegateTest, PlainAndPointerFormsCallTheirFunction) {
    int plain = 0;
    void* received = nullptr;
    // Kind 0 with no target, for the plain and pointer forms; each signature string matches its
    // function form.
    auto startup = RuntimeCreateDelegate(PlainFunction([&] { ++plain; }), nullptr, "(  )", 0);
    auto withPointer = RuntimeCreateDelegate(PointerFunction([&](void* p) { received = p; }),
                                             nullptr, "( Ptr )", 0);
    startup->invoke();
    withPointer->invoke(&plain);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(received, &plain);
    // A delegate made for a plain function cannot be invoked as an action.
    EXPECT_THROW(startup->invokeAction(nullptr), RuntimeException);
}

TEST_F(DelegateTest, BindingIsCheckedAgainstTheControlAndTheEvent) {
    PushButton* button = makeButton("Button");
    auto* field = makeControl<TextField>(*window, ControlClass::TextField, "Field",
                                         controlList("Field", 10, 40, 80, 20).bytes());
    auto action = RuntimeCreateDelegate(&HandlerWindow::Button_Action, window, "( PushButton )", 1);
    auto key = RuntimeCreateDelegate(&HandlerWindow::Field_KeyDown, window,
                                     "( TextField, String ) as Boolean", 1);

    // Null control or null delegate raise NilObjectException; an event the control lacks, or a
    // delegate whose signature does not fit the event, raises RuntimeException.
    EXPECT_THROW(RuntimeAddEventHandler(nullptr, EventId::Action, action), NilObjectException);
    EXPECT_THROW(RuntimeAddEventHandler(button, EventId::Action, nullptr), NilObjectException);
    EXPECT_THROW(RuntimeAddEventHandler(field, EventId::Action, action), RuntimeException);
    EXPECT_THROW(RuntimeAddEventHandler(button, EventId::KeyDown, key), RuntimeException);
    EXPECT_THROW(RuntimeAddEventHandler(field, EventId::KeyDown, action), RuntimeException);

    RuntimeAddEventHandler(button, EventId::Action, action);
    // An event takes a single handler: binding a second one raises, and the first stays bound.
    EXPECT_THROW(RuntimeAddEventHandler(button, EventId::Action, action), RuntimeException);
    EXPECT_EQ(button->eventHandler(EventId::Action), action);
}

TEST_F(DelegateTest, ClickAfterTheTargetIsGoneEndsTheRunThroughDefaultHandling) {
    PushButton* button = makeButton("Button");
    int calls = 0;
    // The target is deleted after binding, so the handler is in place but has nothing to call.
    auto* target = new QObject;
    ActionFunction action = [&](QObject*, PushButton*) { ++calls; };
    RuntimeAddEventHandler(button, EventId::Action,
                           RuntimeCreateDelegate(action, target, "( PushButton )", 1));
    delete target;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Created after the window is shown, so it catches the box the failed click raises.
    ModalBoxCatcher boxes;

    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(calls, 0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("NilObjectException: "))
        << boxes.texts()[0].toStdString();
    // The failure ends the next run at once with a non-zero code.
    EXPECT_EQ(RuntimeRun(), 1);
}

} // namespace
