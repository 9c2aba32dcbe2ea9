#include "app/Startup.h"

#include "app/Brindlemoor.h"
#include "app/TextFont.h"
#include "menubar/MenuBar1.h"
#include "platform/ApplicationFont.h"
#include "platform/Runtime.h"
#include "platform/core/Exceptions.h"
#include "window/mein.h"

#include <memory>

namespace app {

int main(int argc, char** argv) {
    // The game takes no command line; only the program's name goes on.
    platform::RuntimeInit(argc > 0 ? 1 : 0, argv);
    initialize();
    Main();
    finalize();
    return platform::RuntimeExit();
}

// Class set-up: each class record is built once, on first use.
void initialize() {
    (void)Brindlemoor::classRecord();
    (void)window::mein::classRecord();
    (void)menubar::MenuBar1::classRecord();
}

void Main() {
    platform::RuntimeSetExceptionHelper(CallFunctionWithExceptionHandling);
    if (platform::RunFrameworkInitialization(Startup))
        platform::RuntimeRun();
}

void Startup() {
    platform::RuntimeInitExternalClasses();
    platform::InitPluginEntrypoints();
    UseTextFont();
    InitFileTypes();
    NewAppInstance();
    ApplicationAddMenuHandlers();
    MakeDefaultView();
}

void UseTextFont() {
    // With none of them installed the font stays, and Qt finds fallback
    // fonts for the Japanese letters itself.
    (void)platform::UseApplicationFontFamily(kTextFontFamilies);
}

void InitFileTypes() {}

void NewAppInstance() {
    auto application = std::make_shared<Brindlemoor>();
    application->Constructor();
    // The first request builds the bar, before any window exists.
    application->SetMenuBar(menubar::MenuBar1::implicitInstance());
    platform::RuntimeRegisterAppObject(std::move(application));
}

void ApplicationAddMenuHandlers() {}

void MakeDefaultView() {
    // The runtime keeps the window open; nothing here holds it.
    (void)window::mein::implicitInstance();
}

void finalize() {
    // Last of the clean-up: the module's reference to the shared menu bar.
    menubar::MenuBar1::implicitInstanceExit();
}

std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument) {
    try {
        function(argument);
    } catch (const platform::RuntimeException&) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace app
