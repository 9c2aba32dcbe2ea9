// The game's window rebuilt in plain Qt (PlainQtWindow: the same 100 widgets,
// texts, pictures and menus, no framework), as a program that startup.sh can
// time beside the game and the bare window: it tells how much of the game's
// cost over the bare window is the widgets themselves. Ctrl+Q quits, and so
// does closing the window. Like the game, it draws with the game's text font
// when one is installed.
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "app/TextFont.h"
#include "platform/ApplicationFont.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::UseApplicationFontFamily(app::kTextFontFamilies);
    PlainPictures pictures;
    PlainQtWindow window(pictures);
    const QKeySequence quitKey(QStringLiteral("Ctrl+Q"));
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == quitKey)
            QObject::connect(action, &QAction::triggered, &application, &QApplication::quit);
    }
    return application.exec();
}
