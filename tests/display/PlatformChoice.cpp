// Starts as the game starts (the runtime's start-up with its display probe,
// without the game's window) or, given "qt", as a plain Qt program does, and
// prints the platform taken: "started: NAME". Where the game's start-up
// finds no platform it prints its one line and ends with exit code 1; where
// plain Qt finds none it aborts, as it does.
#include "platform/Runtime.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "qt") == 0) {
        QGuiApplication application(argc, argv);
        std::printf("started: %s\n", QGuiApplication::platformName().toUtf8().constData());
        return 0;
    }
    platform::RuntimeInit(argc, argv);
    if (!platform::RunFrameworkInitialization({}))
        return platform::RuntimeExit();
    std::printf("started: %s\n", QGuiApplication::platformName().toUtf8().constData());
    std::fflush(stdout);
    return platform::RuntimeExit();
}
