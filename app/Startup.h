#pragma once
// From the process entry to the event loop and back to the exit code:
//   main: RuntimeInit, initialize (class set-up), Main, finalize, RuntimeExit.
//   Main: exception helper, framework initialisation running Startup, event loop.
//   Startup: external classes, plug-in entry points, the text font,
//            (no file types),
//            the application object with the shared menu bar, (no menu
//            handlers), the default window.
#include <exception>

namespace app {

int main(int argc, char** argv);

void initialize();
void Main();
void Startup();
// Makes the application's font a family that has every letter of the game's
// texts, when one is installed: one font instead of one plus a fallback
// searched for each script of the Japanese texts.
void UseTextFont();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void MakeDefaultView();
void finalize();

// Calls function(argument): nullptr when it returns, or the escaped
// RuntimeException; any other exception passes on.
std::exception_ptr CallFunctionWithExceptionHandling(void (*function)(void*), void* argument);

} // namespace app
