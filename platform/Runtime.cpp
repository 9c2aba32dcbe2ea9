#include "platform/Runtime.h"

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/StartupMessages.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextCodes.h"
#include "platform/core/TypeName.h"
#include "platform/x11/DisplayProbe.h"
#include "platform/x11/StartupWatchdog.h"
#include "platform/x11/XConnection.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Start-up's hold on the display, from before the application object is
// built until its first window is exposed: the probe, Qt's messages and
// the watchdog (see RunFrameworkInitialization).
struct StartupGuard {
    DisplayProbe probe;
    std::unique_ptr<StartupMessages> messages;
    std::unique_ptr<StartupWatchdog> watchdog;

    ~StartupGuard() {
        // The watchdog first: it uses Qt's connection and the probe.
        watchdog.reset();
        messages.reset();
    }
};

struct RuntimeState {
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<StartupGuard> startup;
    std::unique_ptr<QApplication> ownApplication;
    ExceptionHelper helper;
    bool externalClassesReady = false;
    bool pluginEntrypointsReady = false;
    std::shared_ptr<Application> application;
    std::vector<QPointer<QWidget>> windows;
    bool loopRunning = false;
    // The source of each running handler, innermost last.
    std::vector<QPointer<QWidget>> handlerSources;
    std::optional<int> pendingQuit;
    // An uncaught exception ends the run with 1, whatever is asked later.
    bool failed = false;
    bool reporting = false;
    std::optional<int> lastExit;
};

// Never destroyed: Qt's xcb platform calls exit() from inside the event loop
// when the X connection breaks, and the application object must not be
// deleted under the running loop. RuntimeExit releases what it holds.
RuntimeState& state() {
    static auto* runtime = new RuntimeState;
    return *runtime;
}

constexpr int kFailureExitCode = 1;

std::string programName() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !exe.filename().empty())
        return exe.filename().string();
    return "application";
}

// Ends the event loop once no handler is running any more.
void applyPendingQuit() {
    RuntimeState& s = state();
    if (s.loopRunning && s.pendingQuit && s.handlerSources.empty())
        QCoreApplication::exit(s.failed ? kFailureExitCode : *s.pendingQuit);
}

void callStoredHandler(void* handler) {
    (*static_cast<const std::function<void()>*>(handler))();
}

// Start-up is over: the first window is exposed, or the application ends.
void endStartupGuard() {
    state().startup.reset();
}

// Ends start-up's hold at the first exposed window.
class FirstExposeWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            endStartupGuard();
        }
        return false;
    }
};

// Builds the QApplication under start-up's hold; false with the line
// printed when no display can be used before Qt starts. Start-up does no
// work that Qt does anyway: Qt finds its platform plugins, makes the only X
// connection and gives up by itself. What the game adds:
//  - before Qt, the probe's checks that cost nothing, which keep from Qt
//    what would crash or block it;
//  - while the object is built, Qt's messages and stderr are held: Qt's
//    fatal message becomes one line and exit code 1, the probe's look at
//    the display saying why; and the watchdog ends a build that takes
//    longer than kDisplayAnswerLimit (a server that never answers, or
//    answers Qt's connection and then stops), the thread building it being
//    stuck inside Qt;
//  - from then on until the first window is exposed, the watchdog's round
//    trips on Qt's own connection catch a server that stops answering, and
//    a fatal message still ends in one line.
bool buildApplication(RuntimeState& s) {
    auto guard = std::make_unique<StartupGuard>();
    StartupGuard* const g = guard.get();
    const std::string cannot = s.arguments.front() + ": cannot open a window: ";
    if (const std::string reason = g->probe.missingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "%s%s\n", cannot.c_str(), reason.c_str());
        std::fflush(stderr);
        return false;
    }
    // Qt tries only the platforms the probe left it.
    std::vector<std::string> arguments = s.arguments;
    arguments.insert(arguments.begin() + 1, {"-platform", g->probe.platformList()});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    RuntimeInit(static_cast<int>(argv.size()), argv.data());
    // A write to an X server that has gone fails with EPIPE instead of
    // ending the process without a word: Qt then reports the broken
    // connection in one line and ends with exit code 1.
    std::signal(SIGPIPE, SIG_IGN);

    const auto deadline = DisplayProbe::Clock::now() + kDisplayAnswerLimit;
    g->messages =
        std::make_unique<StartupMessages>([g, cannot, deadline](std::string_view message) {
            if (g->watchdog)
                g->watchdog->stop();
            endStartUp(cannot + g->probe.failureReason(message, deadline));
        });
    g->probe.setRefusalSource(g->messages->heldStderr());
    StartupWatchdog::Handlers handlers;
    handlers.halfway = [g, deadline] { g->probe.startDisplayCheck(deadline); };
    handlers.silence = [g, cannot, deadline](StartupWatchdog::Silence silence) {
        const std::string& server = g->probe.xServerDescription();
        switch (silence) {
        case StartupWatchdog::Silence::NotBuilt:
            endStartUp(cannot + g->probe.lateReason(deadline));
        case StartupWatchdog::Silence::NoReply:
            endStartUp(cannot + server + " stopped answering (no reply within " +
                       std::to_string(kDisplayAnswerLimit.count()) + " s)");
        case StartupWatchdog::Silence::ConnectionLost:
            endStartUp(cannot + server + " closed the connection");
        }
    };
    g->watchdog = std::make_unique<StartupWatchdog>(kDisplayAnswerLimit, std::move(handlers));

    s.ownApplication = std::make_unique<QApplication>(s.argc, s.argv.data());
    // A platform without a screen (linuxfb without its device) ends at the
    // first window in Qt's fatal message; its warnings are still held.
    if (QGuiApplication::screens().isEmpty())
        endStartUp(cannot + "the Qt platform " +
                   printableValue(QGuiApplication::platformName().toStdString()) +
                   " found no screen (" + g->probe.askedPlatform() + ")");
    g->watchdog->built(XConnection::ofQt());
    g->messages->built();
    g->probe.restoreAuthority();
    s.startup = std::move(guard);
    s.ownApplication->installEventFilter(new FirstExposeWatch(s.ownApplication.get()));
    return true;
}

int finishRun(int code) {
    RuntimeState& s = state();
    s.pendingQuit.reset();
    s.failed = false;
    s.lastExit = code;
    return code;
}

} // namespace

void RuntimeInit(int argc, char** argv) {
    RuntimeState& s = state();
    s.arguments.clear();
    for (int i = 0; argv && i < argc; ++i)
        s.arguments.emplace_back(argv[i] ? argv[i] : "");
    if (s.arguments.empty())
        s.arguments.push_back(programName());
    s.argv.clear();
    for (std::string& argument : s.arguments)
        s.argv.push_back(argument.data());
    s.argv.push_back(nullptr);
    s.argc = static_cast<int>(s.arguments.size());
}

void RuntimeSetExceptionHelper(ExceptionHelper helper) {
    state().helper = std::move(helper);
}

bool RunFrameworkInitialization(const std::function<void()>& startup) {
    RuntimeState& s = state();
    if (!QCoreApplication::instance()) {
        if (s.argv.empty())
            RuntimeInit();
        if (!buildApplication(s)) {
            s.failed = true;
            s.pendingQuit = kFailureExitCode;
            return false;
        }
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: cannot open a window: the application has no widgets\n",
                     s.arguments.empty() ? "application" : s.arguments.front().c_str());
        s.failed = true;
        s.pendingQuit = kFailureExitCode;
        return false;
    }
    if (startup)
        RuntimeCallHandler(startup);
    return true;
}

void RuntimeInitExternalClasses() {
    state().externalClassesReady = true;
}

void InitPluginEntrypoints() {
    state().pluginEntrypointsReady = true;
}

bool RuntimeExternalClassesReady() {
    return state().externalClassesReady;
}

bool RuntimePluginEntrypointsReady() {
    return state().pluginEntrypointsReady;
}

void RuntimeRegisterAppObject(std::shared_ptr<Application> application) {
    if (!application)
        throw NilObjectException("cannot register a nil application object");
    state().application = std::move(application);
}

std::shared_ptr<Application> RuntimeApplication() {
    return state().application;
}

void RuntimeAddWindow(QWidget* window) {
    if (window)
        state().windows.emplace_back(window);
}

void RuntimeRemoveWindow(QWidget* window) {
    std::erase_if(state().windows, [window](const QPointer<QWidget>& listed) {
        return listed.isNull() || listed == window;
    });
}

void RuntimeDeleteWindows() {
    // Deleting a window removes it from the list and may delete others that
    // it owns, so work on a copy held weakly.
    const std::vector<QPointer<QWidget>> windows = state().windows;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

int RuntimeRun() {
    RuntimeState& s = state();
    if (s.failed)
        return finishRun(kFailureExitCode);
    if (s.pendingQuit)
        return finishRun(*s.pendingQuit);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "cannot run: the framework is not initialised\n");
        return finishRun(kFailureExitCode);
    }
    s.loopRunning = true;
    int code = QCoreApplication::exec();
    s.loopRunning = false;
    if (s.failed)
        code = kFailureExitCode;
    else if (s.pendingQuit)
        code = *s.pendingQuit;
    return finishRun(code);
}

int RuntimeExit() {
    RuntimeState& s = state();
    int code = 0;
    if (s.failed)
        code = kFailureExitCode;
    else if (s.pendingQuit)
        code = *s.pendingQuit;
    else if (s.lastExit)
        code = *s.lastExit;
    // Final clean-up: the windows left open, start-up's hold on Qt's
    // connection, then the application object.
    RuntimeDeleteWindows();
    endStartupGuard();
    s.application.reset();
    s.ownApplication.reset();
    s.pendingQuit.reset();
    s.failed = false;
    s.lastExit.reset();
    return code;
}

void MsgBox(const QString& text, QWidget* over) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw RuntimeException("a message box needs the framework to be initialised");
    execMessageBox(over, QMessageBox::NoIcon, withLineFeeds(text));
}

void Quit(int exitCode) {
    RuntimeState& s = state();
    s.pendingQuit = s.failed ? kFailureExitCode : exitCode;
    applyPendingQuit();
}

void RuntimeCallHandler(const std::function<void()>& handler, QWidget* source) {
    RuntimeState& s = state();
    s.handlerSources.emplace_back(source);
    try {
        if (s.helper) {
            void* argument = const_cast<void*>(static_cast<const void*>(&handler));
            if (std::exception_ptr escaped = s.helper(&callStoredHandler, argument))
                RuntimeReportUncaught(escaped);
        } else {
            handler();
        }
    } catch (...) {
        RuntimeReportUncaught(std::current_exception());
    }
    s.handlerSources.pop_back();
    applyPendingQuit();
}

QString RuntimeDescribeException(std::exception_ptr exception) {
    if (!exception)
        return {};
    try {
        std::rethrow_exception(exception);
    } catch (const RuntimeException& e) {
        return QStringLiteral("%1: %2").arg(QString::fromUtf8(e.className()),
                                            QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        return QStringLiteral("%1: %2").arg(typeName(typeid(e)), QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("UnknownException: an exception of unknown type");
    }
}

void RuntimeReportUncaught(std::exception_ptr exception) {
    RuntimeState& s = state();
    s.failed = true;
    s.pendingQuit = kFailureExitCode;
    try {
        const QString text = RuntimeDescribeException(exception);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        // One box is enough: the application is ending; later failures only
        // reach stderr.
        if (!s.reporting && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            s.reporting = true;
            QWidget* source = s.handlerSources.empty() ? nullptr : s.handlerSources.back().data();
            execMessageBox(source, QMessageBox::Critical, withLineFeeds(text),
                           QStringLiteral("The application has to end."));
            s.reporting = false;
        }
    } catch (...) {
        s.reporting = false;
        std::fputs("an exception escaped while an uncaught exception was reported\n", stderr);
    }
    applyPendingQuit();
}

} // namespace platform
