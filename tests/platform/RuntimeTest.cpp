// The runtime: message boxes, quitting, the end of the event loop and the
// default handling of uncaught exceptions, in process and in a subprocess.
#include "TestWindow.h"

#include "support/ModalBoxCatcher.h"

#include "platform/Application.h"
#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/MenuBar.h"
#include "platform/MenuBarView.h"
#include "platform/PushButton.h"
#include "platform/QuitMenuItem.h"
#include "platform/Runtime.h"
#include "platform/core/Exceptions.h"

#include <QAction>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class RuntimeTest : public GuiTest {
protected:
    // The exception helper is reset to an empty function after each test, so one test's helper
    // does not wrap the handlers of later tests.
    void TearDown() override {
        GuiTest::TearDown();
        RuntimeSetExceptionHelper({});
    }

    // A shown window with one button whose Action runs the given handler.
    PushButton* windowWithButton(std::function<void()> handler) {
        // window is a QPointer, so tests can check whether the runtime has deleted it.
        window = new TestWindow;
        auto* button = makeControl<PushButton>(*window, ControlClass::PushButton, "Button",
                                               controlList("Button", 10, 10, 80, 22).bytes());
        ActionFunction action = [handler = std::move(handler)](QObject*, PushButton*) {
            handler();
        };
        RuntimeAddEventHandler(button, EventId::Action,
                               RuntimeCreateDelegate(action, window, "( PushButton )", 1));
        window->show();
        // The wait lets later mouse clicks reach a button that is actually on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return button;
    }

    // Clicks the button once the event loop runs.
    static void clickFromTheLoop(PushButton* button) {
        // With the button as the timer's context, the click is dropped if the button is gone
        // first. Otherwise it fires once RuntimeRun has started the loop.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    QPointer<TestWindow> window;
};

TEST_F(RuntimeTest, MsgBoxShowsTheTextModallyAndReturnsOnceDismissed) {
    ModalBoxCatcher boxes;
    // MsgBox shows text using "\r" as the line break, and the catcher sees it as "\n".
    MsgBox("残り時間：100\r次の行");
    EXPECT_EQ(boxes.texts(), QStringList({"残り時間：100\n次の行"}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].modality, Qt::ApplicationModal);
}

TEST_F(RuntimeTest, QuitBeforeTheLoopMakesRunReturnAtOnce) {
    // Quit before any loop sets the code, and RuntimeRun returns 7 without waiting for events.
    Quit(7);
    EXPECT_EQ(RuntimeRun(), 7);
}

TEST_F(RuntimeTest, QuitEndsTheRunningLoopWithItsCode) {
    windowWithButton([] {});
    // Quit is called from the running loop, and RuntimeRun returns its code, 3.
    QTimer::singleShot(0, [] { Quit(3); });
    EXPECT_EQ(RuntimeRun(), 3);
}

// Quit inside a handler does not cut the handler short. The message box after it is still shown,
// and the run ends with 4 only once the handler has returned.
TEST_F(RuntimeTest, QuitInAHandlerTakesEffectOnlyAfterTheHandlerReturns) {
    bool finished = false;
    PushButton* button = windowWithButton([&] {
        Quit(4);
        MsgBox("after quit");
        finished = true;
    });
    ModalBoxCatcher boxes;
    clickFromTheLoop(button);
    EXPECT_EQ(RuntimeRun(), 4);
    EXPECT_TRUE(finished);
    EXPECT_EQ(boxes.texts(), QStringList({"after quit"}));
}

// The Quit item is reached through the window's menu bar by its keyboard shortcut. It ends the
// loop with 0 without deleting the window.
TEST_F(RuntimeTest, QuitItemEndsTheLoopWithZero) {
    windowWithButton([] {});
    auto bar = std::make_shared<MenuBar>();
    auto file = std::make_shared<MenuItem>();
    file->SetName("FileMenu");
    file->SetText("File");
    bar->Append(file);
    auto quit = std::make_shared<QuitMenuItem>();
    quit->SetName("FileQuit");
    quit->SetText("Quit");
    quit->SetKeyboardShortcut("Cmd+Q");
    file->Append(quit);
    window->SetMenuBar(bar);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The key is sent from inside the loop, so the item's action runs while RuntimeRun is active.
    QTimer::singleShot(0, window,
                       [this] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(RuntimeRun(), 0);
    EXPECT_FALSE(window.isNull());
}

TEST_F(RuntimeTest, ClosingTheLastWindowEndsTheLoopWithZero) {
    windowWithButton([] {});
    QTimer::singleShot(0, window, [this] { window->close(); });
    EXPECT_EQ(RuntimeRun(), 0);
    // The runtime deletes the closed window later. Sending the posted DeferredDelete events
    // carries that out, so the QPointer can then be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// One kind of escaping exception: a name for the test case, a function that throws it, and the
// text the message box is expected to show.
struct Escape {
    const char* what;
    std::function<void()> raise;
    const char* reported;
};

class UncaughtTest : public RuntimeTest, public ::testing::WithParamInterface<Escape> {};

TEST_P(UncaughtTest, ExceptionEscapingAHandlerIsShownAndEndsTheRunWithOne) {
    bool after = false;
    PushButton* button = windowWithButton([&] {
        // The handler throws here, so after stays false if the exception leaves the handler.
        GetParam().raise();
        after = true;
    });
    ModalBoxCatcher boxes;
    clickFromTheLoop(button);
    // Asking for 0 afterwards cannot hide the failure.
    QTimer::singleShot(0, [] { Quit(0); });
    // The run ends with 1 even though Quit(0) was also queued.
    EXPECT_EQ(RuntimeRun(), 1);
    EXPECT_FALSE(after);
    // Exactly one box, showing the exception's type and message as "Type: message", or a fixed
    // text when the thrown value is no exception.
    EXPECT_EQ(boxes.texts(), QStringList({GetParam().reported}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UncaughtTest,
    ::testing::Values(
        Escape{"nil", [] { throw NilObjectException("no field"); }, "NilObjectException: no field"},
        Escape{"std", [] { throw std::out_of_range("index 5"); }, "std::out_of_range: index 5"},
        Escape{"other", [] { throw 42; }, "UnknownException: an exception of unknown type"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(RuntimeTest, ExceptionHelperWrapsEveryHandlerAndItsResultIsReported) {
    int helperCalls = 0;
    // The helper is given the handler as a function and its argument. It returns a null
    // exception_ptr when the call succeeds, or the caught exception for the runtime to report.
    RuntimeSetExceptionHelper([&](void (*function)(void*), void* argument) -> std::exception_ptr {
        ++helperCalls;
        try {
            function(argument);
            return nullptr;
        } catch (const RuntimeException&) {
            return std::current_exception();
        }
    });
    int runs = 0;
    PushButton* button = windowWithButton([&] {
        if (++runs == 2)
            throw NilObjectException("second click");
    });
    // QTest::mouseClick delivers the click directly, so the handler runs, through the helper,
    // without any event loop.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(helperCalls, 1);
    ModalBoxCatcher boxes;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(helperCalls, 2);
    // The exception handed back by the helper is reported in the same box form as one that escaped
    // with no helper.
    EXPECT_EQ(boxes.texts(), QStringList({"NilObjectException: second click"}));
    // A failure reported outside the loop still makes the next run end with 1.
    EXPECT_EQ(RuntimeRun(), 1);
}

// One menu bar is shared by two windows. After RuntimeExit deletes both, only the test's own
// shared_ptr still holds the bar.
TEST_F(RuntimeTest, ExitDeletesEveryWindowLeftWithItsMenus) {
    windowWithButton([] {});
    auto bar = std::make_shared<MenuBar>();
    for (const char* name : {"FileMenu", "EditMenu"}) {
        auto title = std::make_shared<MenuItem>();
        title->SetName(name);
        title->SetText(name);
        bar->Append(title);
    }
    window->SetMenuBar(bar);
    QPointer<TestWindow> second = new TestWindow;
    second->SetMenuBar(bar);
    Quit(5);
    EXPECT_EQ(RuntimeRun(), 5);
    // RuntimeExit returns the same code that ended the run.
    EXPECT_EQ(RuntimeExit(), 5);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(bar.use_count(), 1);
}

// An application object that, when released, calls back.
class ReleaseWatcher : public Application {
public:
    explicit ReleaseWatcher(std::function<void()> released) : released_(std::move(released)) {}
    // Runs the callback when the application object is destroyed, so a test can see what already
    // exists at that moment.
    ~ReleaseWatcher() override { released_(); }

private:
    std::function<void()> released_;
};

TEST_F(RuntimeTest, ExitDeletesTheWindowsThenTheApplicationObjectAndNoOtherWidget) {
    QPointer<TestWindow> first = new TestWindow;
    // A window that the first one owns goes with it, and only once.
    QPointer<TestWindow> owned = new TestWindow;
    // With Qt::Window the owned widget stays a top-level window but is a child of first. Deleting
    // first takes it along, and it must not be deleted a second time.
    owned->setParent(first, Qt::Window);
    QPointer<TestWindow> last = new TestWindow;
    last->show();
    // A window deleted before exit must not be touched again by RuntimeExit.
    delete new TestWindow; // gone before the exit
    // A top-level widget that is no framework window is not the runtime's.
    QPointer<QWidget> plain = new QWidget;
    plain->show();
    bool windowsGoneFirst = false;
    RuntimeRegisterAppObject(std::make_shared<ReleaseWatcher>(
        [&] { windowsGoneFirst = first.isNull() && owned.isNull() && last.isNull(); }));
    RuntimeExit();
    EXPECT_TRUE(windowsGoneFirst);
    // After exit the runtime no longer hands out an application object.
    EXPECT_EQ(RuntimeApplication(), nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(owned.isNull());
    EXPECT_TRUE(last.isNull());
    // RuntimeExit leaves a plain QWidget alone, so the test deletes it itself.
    ASSERT_FALSE(plain.isNull());
    delete plain.data();
}

TEST_F(RuntimeTest, StartUpRunsOnceWithTheExistingApplication) {
    int runs = 0;
    // Start-up runs the callback once with the QApplication the fixture already made, and reports
    // success.
    EXPECT_TRUE(RunFrameworkInitialization([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    RuntimeInitExternalClasses();
    InitPluginEntrypoints();
    EXPECT_TRUE(RuntimeExternalClassesReady());
    EXPECT_TRUE(RuntimePluginEntrypointsReady());
}

// The helper program runs a whole start-up, loop and exit in its own process.
struct HelperRun {
    // The helper's exit code and its standard error, one entry per line.
    int exitCode;
    QStringList errorLines;
};

// Runs the helper with no display variables, plus the given ones.
HelperRun runHelper(const QString& mode, const QList<QPair<QString, QString>>& variables) {
    // The display variables are removed so the helper sees only the ones passed in, whatever the
    // machine running the tests has set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(environment);
    // The helper gets the mode as its first argument.
    process.start(PLATFORM_RUNTIME_HELPER, {mode});
    // A minute's limit keeps a hung helper from stalling the suite.
    EXPECT_TRUE(process.waitForFinished(60000)) << mode.toStdString();
    // A crash or abort counts as a failure even when the exit code looks right.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << mode.toStdString();
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // Empty lines are dropped, so tests can count the lines of error output.
    return {process.exitCode(), errors.split('\n', Qt::SkipEmptyParts)};
}

HelperRun runHelper(const QString& mode, bool withDisplay) {
    if (withDisplay)
        return runHelper(mode, {{"QT_QPA_PLATFORM", "offscreen"}});
    return runHelper(mode, QList<QPair<QString, QString>>{});
}

TEST(RuntimeProcessTest, ExceptionEscapingAHandlerEndsTheProcessNonZeroNamingIt) {
    const HelperRun run = runHelper("throw-in-handler", true);
    // Any non-zero code passes, provided one stderr line names the exception as "Type: message".
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errorLines.contains("NilObjectException: nobody home"))
        << run.errorLines.join('\n').toStdString();
}

TEST(RuntimeProcessTest, ExceptionEscapingStartUpEndsTheProcessNonZeroNamingIt) {
    const HelperRun run = runHelper("throw-in-startup", true);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errorLines.contains("std::runtime_error: start-up failed"))
        << run.errorLines.join('\n').toStdString();
}

TEST(RuntimeProcessTest, QuitWithZeroEndsTheProcessWithZero) {
    const HelperRun run = runHelper("quit", true);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(RuntimeProcessTest, WithoutADisplayOneClearLineAndNonZero) {
    const HelperRun run = runHelper("quit", false);
    EXPECT_NE(run.exitCode, 0);
    // With no display at all, exactly one line of error output, saying "no display".
    ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join('\n').toStdString();
    EXPECT_TRUE(run.errorLines[0].contains("no display")) << run.errorLines[0].toStdString();
}

// A display that is named but has no server behind it (a stale DISPLAY, a
// wrong Wayland socket) must not let Qt abort the process.
TEST(RuntimeProcessTest, ANamedDisplayThatDoesNotAnswerGivesOneClearLineAndNonZero) {
    // Each case names a display that has no server behind it: X displays :93 and :94, the second
    // with the xcb platform forced, and a Wayland socket that does not exist.
    const QList<QList<QPair<QString, QString>>> cases = {
        {{"DISPLAY", ":93"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":94"}},
        {{"WAYLAND_DISPLAY", "no-such-wayland-socket"}},
    };
    for (const auto& variables : cases) {
        const HelperRun run = runHelper("quit", variables);
        // The exit code must be exactly 1. The first variable's value identifies the failing case
        // in the message.
        EXPECT_EQ(run.exitCode, 1) << variables.front().second.toStdString();
        ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join('\n').toStdString();
        EXPECT_TRUE(run.errorLines[0].contains("no display")) << run.errorLines[0].toStdString();
    }
}

} // namespace
