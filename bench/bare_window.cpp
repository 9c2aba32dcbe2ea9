// The plain-Qt program that startup.sh times beside the game: a main window
// of the game's size and title with a File menu whose quit item answers
// Ctrl+Q, and nothing else; closing the window ends it. With --latin its texts
// are ASCII, so no CJK font is needed to draw them.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstring>

int main(int argc, char** argv) {
    const bool latin = argc > 1 && std::strcmp(argv[1], "--latin") == 0;
    QApplication application(argc, argv);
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
