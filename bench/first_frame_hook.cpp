// Linked into a copy of a program (the game, bare_window, plain_window) for
// counting its start-up with callgrind (startup_instructions.sh): once the
// first top-level window has painted its first frame, the program leaves its
// event loop, as Ctrl+Q would end it. The end of the first frame is the
// function firstFramePainted(), where callgrind is told to dump the counts so
// far (--dump-before), so one run gives both "start to first frame" and
// "start to exit". The program itself is unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Not inlined: callgrind finds it by name.
[[gnu::noinline]] void firstFramePainted() {
    QCoreApplication::exit(0);
}

class FirstFrameWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // A window paints its children and flushes the frame in the same
            // call that sent this event; the timer runs once that is done.
            QTimer::singleShot(0, [] { firstFramePainted(); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void installFirstFrameWatch() {
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameWatch)
