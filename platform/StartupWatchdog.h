#pragma once
// Start-up waits on the X server at many points: Qt's own connection, its
// first requests, the first window. A server that took the connection and
// then stops answering would hold it for ever. The watchdog makes round
// trips on an X connection of its own, from a thread of its own, and reports
// a server that leaves one unanswered too long. It measures the server's
// answers only: slow start-up work elsewhere does not trip it.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

struct xcb_connection_t;

namespace platform {

class XServerWatchdog {
public:
    enum class Silence {
        NoReply,        // no answer within the limit
        ConnectionLost, // the server closed the connection
    };
    using SilenceHandler = std::function<void(Silence)>;

    // Takes the connection and starts watching. onSilence runs once, on the
    // watchdog's thread, when the server has not answered for `limit` since
    // its last answer (or since the start); the watchdog then ends.
    XServerWatchdog(xcb_connection_t* connection, std::chrono::milliseconds limit,
                    SilenceHandler onSilence);
    // Stops watching and closes the connection.
    ~XServerWatchdog();
    XServerWatchdog(const XServerWatchdog&) = delete;
    XServerWatchdog& operator=(const XServerWatchdog&) = delete;

    // Ends the watching thread; returns once it has ended.
    void stop();

    // The watching thread's name.
    static constexpr const char* kThreadName = "x-watchdog";

private:
    void watch();

    xcb_connection_t* connection_;
    std::chrono::milliseconds limit_;
    SilenceHandler onSilence_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

// Keeps the watchdog until a window of the application is first exposed,
// then stops it and closes its connection; the application's end does the
// same. Needs the QGuiApplication.
void watchUntilFirstExpose(std::unique_ptr<XServerWatchdog> watchdog);

} // namespace platform
