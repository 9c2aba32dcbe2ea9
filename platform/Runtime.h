#pragma once
// The runtime: start-up, the event loop, quitting, the modal message box and
// the default handling of an exception that escapes a handler or start-up.
//
// A program runs:
//   RuntimeInit(argc, argv);
//   RuntimeSetExceptionHelper(helper);      // optional
//   RunFrameworkInitialization(startup);    // creates the QApplication, calls startup
//   RuntimeRun();                           // until Quit, the quit item or the last window closes
//   return RuntimeExit();                   // the exit code
//
// Default handling of an uncaught exception: "<ClassName>: <what>" goes to
// stderr and into a modal message box; once it is dismissed the event loop
// ends and the exit code is 1, whatever is asked later.
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

class Application;

// Keeps the command line for the QApplication (both may be omitted).
void RuntimeInit(int argc = 0, char** argv = nullptr);

// Calls function(argument); returns nullptr when it returns normally, or the
// escaped RuntimeException. Any other exception passes on.
using ExceptionHelper = std::function<std::exception_ptr(void (*function)(void*), void* argument)>;
// Every handler is called through the helper once one is installed.
void RuntimeSetExceptionHelper(ExceptionHelper helper);

// Creates the QApplication unless one exists, then calls startup once with
// the default exception handling. Without a usable display it says why in
// one line on stderr and the exit code is 1 (see DisplayProbe,
// StartupMessages, StartupWatchdog): when none can be used before Qt
// starts (no display set, a screen number Qt cannot take, an unusable
// authority file) it calls nothing and returns false, and RuntimeRun
// returns 1 at once; when Qt gives up (no plugin for the platform named, a
// plugin without its device or screen, the login refused, no such screen,
// no display answering), or the display is silent for kDisplayAnswerLimit
// before the first window is shown, the process ends there.
bool RunFrameworkInitialization(const std::function<void()>& startup);

// Preparation steps of start-up; they only record that they ran.
void RuntimeInitExternalClasses();
void InitPluginEntrypoints();
bool RuntimeExternalClassesReady();
bool RuntimePluginEntrypointsReady();

void RuntimeRegisterAppObject(std::shared_ptr<Application> application);
std::shared_ptr<Application> RuntimeApplication();

// The open top-level windows, held weakly, in the order they were made: a
// window adds itself when made and leaves when destroyed.
void RuntimeAddWindow(QWidget* window);
void RuntimeRemoveWindow(QWidget* window);
// Deletes every listed window still open, each taking the windows and menus
// it owns with it. RuntimeExit does this first.
void RuntimeDeleteWindows();

// Runs the event loop until the application quits and returns the exit code.
// A quit asked before the call (or a failed start-up) returns at once.
int RuntimeRun();

// Deletes every window left (RuntimeDeleteWindows), then releases the
// application object, and returns the exit code of the last run (or of a
// quit or failure still pending).
int RuntimeExit();

// An application-modal message box with the text and one OK button, centred
// over `over`'s window (over the active window when `over` is null); returns
// once it is dismissed. The box fits on its screen: a text too long for it
// scrolls inside the box, and a very long one shows its start and its end
// (platform/MessageBox.h).
void MsgBox(const QString& text, QWidget* over = nullptr);

// Asks the application to end with the code once the running handler has
// returned; the call returns at once.
void Quit(int exitCode = 0);

// Calls a handler with the runtime's exception handling: nothing escapes it.
// `source` is the widget whose event the handler answers: the report of an
// exception that escapes the handler shows over its window.
void RuntimeCallHandler(const std::function<void()>& handler, QWidget* source = nullptr);

// The default handling of an exception nobody caught (see above). The box
// shows over the window of the handler that is running, if it has one, and
// otherwise over the active window.
void RuntimeReportUncaught(std::exception_ptr exception);

// "<ClassName>: <what>" of an exception, as the default handling reports it.
QString RuntimeDescribeException(std::exception_ptr exception);

} // namespace platform
