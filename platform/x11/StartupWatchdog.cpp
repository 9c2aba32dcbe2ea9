#include "platform/x11/StartupWatchdog.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The pause between two round trips: this, or a twentieth of the limit
// when that is shorter. It only sets how busy the watchdog keeps the server.
constexpr std::chrono::milliseconds kPause{200};
// How often the watchdog looks whether its reply has come: Qt's own thread
// reads the connection, so the watchdog cannot wait on the socket. A late
// look only makes the watchdog see an answer later, never a silence early.
constexpr std::chrono::milliseconds kLook{50};

} // namespace

StartupWatchdog::StartupWatchdog(std::chrono::milliseconds limit, Handlers handlers)
    : start_(Clock::now()), limit_(limit), handlers_(std::move(handlers)) {
    thread_ = std::thread([this] { watch(); });
}

StartupWatchdog::~StartupWatchdog() {
    stop();
}

void StartupWatchdog::built(xcb_connection_t* connection) {
    const std::lock_guard lock(mutex_);
    built_ = true;
    connection_ = connection;
    changed_.notify_all();
}

void StartupWatchdog::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void StartupWatchdog::watch() {
    // Named for whoever looks at the process's threads.
    ::pthread_setname_np(::pthread_self(), kThreadName);
    // A request to a server that has gone fails with EPIPE: with the signal
    // blocked here it reads as the lost connection it is, instead of ending
    // the process without a word.
    sigset_t pipe;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::unique_lock lock(mutex_);
    const auto builtOrStopping = [this] { return built_ || stopping_; };
    if (!changed_.wait_until(lock, start_ + limit_ / 2, builtOrStopping)) {
        lock.unlock();
        if (handlers_.halfway)
            handlers_.halfway();
        lock.lock();
        if (!changed_.wait_until(lock, start_ + limit_, builtOrStopping)) {
            lock.unlock();
            handlers_.silence(Silence::NotBuilt);
            return;
        }
    }
    if (!stopping_ && connection_)
        watchRoundTrips(lock);
}

void StartupWatchdog::watchRoundTrips(std::unique_lock<std::mutex>& lock) {
    xcb_connection_t* connection = connection_;
    const auto stopping = [this] { return stopping_; };
    for (;;) {
        lock.unlock();
        const unsigned int sequence = xcb_get_input_focus(connection).sequence;
        xcb_flush(connection);
        const auto asked = Clock::now();
        for (;;) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            const bool arrived = xcb_poll_for_reply(connection, sequence, &reply, &error) != 0;
            std::free(reply);
            std::free(error);
            if (xcb_connection_has_error(connection)) {
                handlers_.silence(Silence::ConnectionLost);
                return;
            }
            if (arrived)
                break;
            const auto now = Clock::now();
            if (now >= asked + limit_) {
                handlers_.silence(Silence::NoReply);
                return;
            }
            lock.lock();
            if (changed_.wait_until(lock, std::min(now + kLook, asked + limit_), stopping)) {
                // The reply, should it come, is Qt's connection's to drop.
                xcb_discard_reply(connection, sequence);
                return;
            }
            lock.unlock();
        }
        lock.lock();
        if (changed_.wait_for(lock, std::min<std::chrono::milliseconds>(kPause, limit_ / 20),
                              stopping))
            return;
    }
}

} // namespace platform
