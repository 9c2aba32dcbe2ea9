// The start-up watchdog against an X server of the test's own: it reports a
// server that stops answering or goes away, and nothing else.
#include "platform/StartupWatchdog.h"
#include "support/XvfbServer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::XServerWatchdog;
using namespace std::chrono_literals;

// What the watchdog reported, from its own thread.
class Reports {
public:
    XServerWatchdog::SilenceHandler handler() {
        return [this](XServerWatchdog::Silence silence) {
            const std::lock_guard lock(mutex_);
            seen_.push_back(silence);
            arrived_.notify_all();
        };
    }
    // Waits at most `limit` for a first report.
    bool waitForOne(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return !seen_.empty(); });
    }
    std::vector<XServerWatchdog::Silence> seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<XServerWatchdog::Silence> seen_;
};

xcb_connection_t* connectTo(const XvfbServer& server) {
    return xcb_connect(server.display().c_str(), nullptr);
}

TEST(StartupWatchdog, AServerThatAnswersIsNotReportedHoweverLongStartUpTakes) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    Reports reports;
    {
        XServerWatchdog watchdog(connectTo(server), 1s, reports.handler());
        std::this_thread::sleep_for(3s); // start-up busy for several limits
    }
    EXPECT_TRUE(reports.seen().empty());
}

TEST(StartupWatchdog, AServerThatStopsAnsweringIsReportedOnce) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    Reports reports;
    XServerWatchdog watchdog(connectTo(server), 1s, reports.handler());
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    // The limit is 1 s; a watchdog that misses the silence never reports.
    EXPECT_TRUE(reports.waitForOne(30s));
    std::this_thread::sleep_for(1500ms);
    ::kill(server.pid(), SIGCONT);
    EXPECT_EQ(reports.seen(), std::vector{XServerWatchdog::Silence::NoReply});
}

TEST(StartupWatchdog, AServerThatGoesAwayIsReported) {
    auto server = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server->isRunning()) << server->error();
    Reports reports;
    // A limit far beyond the wait: the report comes from the closed
    // connection.
    XServerWatchdog watchdog(connectTo(*server), 10min, reports.handler());
    server.reset();
    EXPECT_TRUE(reports.waitForOne(30s));
    EXPECT_EQ(reports.seen(), std::vector{XServerWatchdog::Silence::ConnectionLost});
}

TEST(StartupWatchdog, AStoppedWatchdogReportsNothing) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    Reports reports;
    XServerWatchdog watchdog(connectTo(server), 300ms, reports.handler());
    watchdog.stop();
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(1500ms);
    ::kill(server.pid(), SIGCONT);
    EXPECT_TRUE(reports.seen().empty());
}

} // namespace
