#pragma once
// Start-up waits on the display in two stages, and either may never end:
// while Qt builds the application object (its connection and its first
// requests; the thread that builds it is then stuck inside Qt), and after
// that in the requests Qt makes until the first window is shown. The
// watchdog watches both from a thread of its own: the first by the time
// the object takes to be built, the second by round trips on Qt's own X
// connection. Those measure the server's answers only: slow start-up work
// elsewhere (decoding pictures) does not trip it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace platform {

class StartupWatchdog {
public:
    enum class Silence {
        NotBuilt,       // the application object not built within the limit
        NoReply,        // a round trip not answered within the limit
        ConnectionLost, // the server closed the connection
    };
    struct Handlers {
        // Runs once, on the watchdog's thread, when the object is still not
        // built after half the limit: time to look at the display, which
        // has the other half to answer.
        std::function<void()> halfway;
        // Runs once, on the watchdog's thread, which then ends.
        std::function<void(Silence)> silence;
    };

    // Starts watching the building of the application object; the limit
    // counts from now.
    StartupWatchdog(std::chrono::milliseconds limit, Handlers handlers);
    // Stops watching.
    ~StartupWatchdog();
    StartupWatchdog(const StartupWatchdog&) = delete;
    StartupWatchdog& operator=(const StartupWatchdog&) = delete;

    // The application object is built. From now on the watchdog makes round
    // trips on `connection` (Qt's: libxcb is thread-safe, and the watchdog
    // only polls for its replies, which Qt's own thread reads in) and
    // reports a server that leaves one unanswered for the limit. Null:
    // nothing more to watch. The connection stays the caller's; stop the
    // watchdog before it is closed.
    void built(xcb_connection_t* connection);
    // Ends the watching thread; returns once it has ended.
    void stop();

    // The watching thread's name.
    static constexpr const char* kThreadName = "x-watchdog";

private:
    void watch();
    void watchRoundTrips(std::unique_lock<std::mutex>& lock);

    const std::chrono::steady_clock::time_point start_;
    const std::chrono::milliseconds limit_;
    const Handlers handlers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool built_ = false;
    bool stopping_ = false;
    xcb_connection_t* connection_ = nullptr;
    std::thread thread_;
};

} // namespace platform
