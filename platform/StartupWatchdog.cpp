#include "platform/StartupWatchdog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {

namespace {

// The pause between two round trips: this, or a twentieth of the limit
// when that is shorter. A silent server is caught by the time since its
// last answer, so the pause leaves each request nearly the whole limit and
// only sets how busy the watchdog keeps the server.
constexpr std::chrono::milliseconds kPause{200};

int millisecondsLeft(std::chrono::steady_clock::duration left) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds <= 0 ? 0 : static_cast<int>(std::min<long long>(milliseconds, 60'000));
}

// Stops the watchdog at the first exposed window; the application deletes
// it, and so the watchdog, when it ends first.
class FirstExposeWatch : public QObject {
public:
    FirstExposeWatch(std::unique_ptr<XServerWatchdog> watchdog, QObject* application)
        : QObject(application), watchdog_(std::move(watchdog)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            watchdog_.reset();
        }
        return false;
    }

private:
    std::unique_ptr<XServerWatchdog> watchdog_;
};

} // namespace

XServerWatchdog::XServerWatchdog(xcb_connection_t* connection, std::chrono::milliseconds limit,
                                 SilenceHandler onSilence)
    : connection_(connection), limit_(limit), onSilence_(std::move(onSilence)) {
    // Without a way to stop it, no thread is started: start-up goes on
    // unwatched.
    if (::pipe2(wake_, O_CLOEXEC) == 0)
        thread_ = std::thread([this] { watch(); });
    else
        wake_[0] = wake_[1] = -1;
}

XServerWatchdog::~XServerWatchdog() {
    stop();
    xcb_disconnect(connection_);
    for (const int fd : wake_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void XServerWatchdog::stop() {
    if (!thread_.joinable())
        return;
    const char stop = 0;
    while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
}

void XServerWatchdog::watch() {
    // Named for whoever looks at the process's threads.
    ::pthread_setname_np(::pthread_self(), kThreadName);
    // A request to a server that has gone fails with EPIPE: with the signal
    // blocked here it reads as the lost connection it is, instead of ending
    // the process without a word.
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    using Clock = std::chrono::steady_clock;
    const int serverFd = xcb_get_file_descriptor(connection_);
    auto lastAnswer = Clock::now();
    // Waits for the server's socket (or only for the stop request) at most
    // `wait`; false once stop() has asked.
    const auto wait = [&](bool forServer, int milliseconds) {
        pollfd ready[2] = {{wake_[0], POLLIN, 0}, {serverFd, POLLIN, 0}};
        if (::poll(ready, forServer ? 2 : 1, milliseconds) < 0 && errno != EINTR)
            return true; // cannot happen for valid descriptors; the deadline still holds
        return ready[0].revents == 0;
    };
    for (;;) {
        const unsigned int sequence = xcb_get_input_focus(connection_).sequence;
        xcb_flush(connection_);
        for (;;) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            const bool arrived = xcb_poll_for_reply(connection_, sequence, &reply, &error) != 0;
            std::free(reply);
            std::free(error);
            if (xcb_connection_has_error(connection_)) {
                onSilence_(Silence::ConnectionLost);
                return;
            }
            if (arrived) {
                lastAnswer = Clock::now();
                break;
            }
            const auto left = lastAnswer + limit_ - Clock::now();
            if (left <= Clock::duration::zero()) {
                onSilence_(Silence::NoReply);
                return;
            }
            if (!wait(true, millisecondsLeft(left)))
                return;
        }
        if (!wait(false, static_cast<int>(std::min(kPause, limit_ / 20).count())))
            return;
    }
}

void watchUntilFirstExpose(std::unique_ptr<XServerWatchdog> watchdog) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !watchdog)
        return;
    application->installEventFilter(new FirstExposeWatch(std::move(watchdog), application));
}

} // namespace platform
