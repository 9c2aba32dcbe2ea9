// A whole program run for the runtime's process tests: start-up, event loop
// and exit, with the failure chosen by the first argument. Message boxes are
// dismissed as a player would.
#include "support/ModalBoxCatcher.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/PushButton.h"
#include "platform/Runtime.h"
#include "platform/Window.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RuntimeCheckCast.h"

#include <QApplication>
#include <QTimer>
#include <stdexcept>
#include <string>

using namespace platform;

int main(int argc, char** argv) {
    // The runtime is set up from the command line before anything else runs.
    RuntimeInit(argc, argv);
    // The first argument picks the failure. With no argument the mode is empty, and no branch
    // below runs.
    const std::string mode = argc > 1 ? argv[1] : "";
    RunFrameworkInitialization([mode] {
        RuntimeInitExternalClasses();
        InitPluginEntrypoints();
        // Parented to the application, the catcher stays for the whole run and dismisses any
        // message box that appears.
        new ModalBoxCatcher(qApp);
        auto* window = new Window;
        window->Constructor();
        window->SetVisible(true);
        RectControl* control = window->New(ControlClass::PushButton);
        window->AddControl("Button", control);
        // The button is found again by name and cast, the same way a program reaches its controls.
        auto* button = RuntimeCheckCast<PushButton>(window->ControlByName("Button"));
        if (mode == "throw-in-handler") {
            ActionFunction fail = [](QObject*, PushButton*) {
                throw NilObjectException("nobody home");
            };
            RuntimeAddEventHandler(button, EventId::Action,
                                   RuntimeCreateDelegate(fail, window, "( PushButton )", 1));
            // The click is posted with a zero-delay timer, so it runs from the event loop. The
            // exception then escapes an event handler and not start-up.
            QTimer::singleShot(0, button, [button] { button->click(); });
        } else if (mode == "throw-in-startup") {
            // Thrown inside the start-up callback, before the event loop starts.
            throw std::runtime_error("start-up failed");
        } else if (mode == "quit") {
            QTimer::singleShot(0, [] { Quit(0); });
        }
    });
    RuntimeRun();
    // The process exit code is whatever RuntimeExit returns after the loop ends.
    return RuntimeExit();
}
