// Saves the game's window, as it opens, to a PNG: runs the real start-up on
// Qt's offscreen platform (unless another is chosen), lets the window lay
// itself out and paint, and grabs it. Usage: grab_window OUTPUT.png
#include "app/Startup.h"
#include "platform/Runtime.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::RuntimeInit(1, argv);
    app::initialize();
    if (!platform::RunFrameworkInitialization(app::Startup))
        return 1;
    QWidget* window = platform::GetImplicitWindow(QStringLiteral("mein.mein"));
    if (!window) {
        std::fprintf(stderr, "%s: the window did not open\n", argv[0]);
        return 1;
    }
    QCoreApplication::processEvents();
    const bool saved = window->grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    if (!saved)
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    app::finalize();
    platform::RuntimeExit();
    return saved ? 0 : 1;
}
