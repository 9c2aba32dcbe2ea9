// The plain-Qt program that startup.sh times beside the game: a main window
// of the game's size and title with a File menu whose quit item answers
// Ctrl+Q, and nothing else; closing the window ends it. With --latin its texts
// are ASCII, so no CJK font is needed to draw them. Like the game, it draws
// with the game's text font when one is installed (--system-font: Qt's own
// choice, a Latin font with a fallback searched per script).
#include "app/TextFont.h"
#include "platform/ApplicationFont.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

int main(int argc, char** argv) {
    bool latin = false, systemFont = false;
    for (int i = 1; i < argc; ++i) {
        latin = latin || std::strcmp(argv[i], "--latin") == 0;
        systemFont = systemFont || std::strcmp(argv[i], "--system-font") == 0;
    }
    QApplication application(argc, argv);
    if (!systemFont)
        platform::UseApplicationFontFamily(app::kTextFontFamilies);
    QMainWindow window;
    window.setWindowTitle(latin ? QStringLiteral("Main page") : QStringLiteral("メインページ"));
    QMenu* file =
        window.menuBar()->addMenu(latin ? QStringLiteral("File") : QStringLiteral("ファイル"));
    QAction* quit = file->addAction(latin ? QStringLiteral("Quit") : QStringLiteral("終了"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);
    auto* content = new QWidget;
    content->setFixedSize(751, 441);
    window.setCentralWidget(content);
    window.show();
    return application.exec();
}
