// paste_target: a window with a text field and a text area of the framework
// (platform::TextField, platform::TextArea) on Qt's platform for $DISPLAY,
// for tests of faults that would end the process that meets them.
// Prints "ready WINDOW FX FY AX AY" once the window is active: its X window
// and the centres of the field and the area in the window's coordinates.
// Lines on stdin: "texts" prints "texts FIELD|AREA" (line breaks as "\r").
// Ends at the end of stdin.
#include "platform/TextArea.h"
#include "platform/TextField.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(0, 0, 400, 240);
    auto* field = new platform::TextField(&window);
    field->setGeometry(10, 10, 200, 24);
    field->SetText(QStringLiteral("名前"));
    auto* area = new platform::TextArea(&window);
    area->setGeometry(10, 50, 280, 166);
    area->SetText(QStringLiteral("一行目\r二行目"));
    window.show();
    window.activateWindow();
    const QDeadlineTimer deadline(30'000);
    while (!window.isActiveWindow() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.isActiveWindow()) {
        std::fprintf(stderr, "paste_target: the window did not become active\n");
        return 1;
    }
    const QPoint f = field->geometry().center();
    const QPoint a = area->geometry().center();
    say(QStringLiteral("ready %1 %2 %3 %4 %5")
            .arg(window.winId())
            .arg(f.x())
            .arg(f.y())
            .arg(a.x())
            .arg(a.y())
            .toUtf8());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            if (pending.left(end) == "texts")
                say("texts " + (field->Text() + QLatin1Char('|') + area->Text()).toUtf8());
            pending.remove(0, end + 1);
        }
    });
    return QApplication::exec();
}
