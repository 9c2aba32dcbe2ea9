// The start-up watchdog against an X server of the test's own: it reports
// an application object not built in time, a server that stops answering
// or goes away, and nothing else.
#include "platform/x11/StartupWatchdog.h"
#include "support/XvfbServer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

using platform::StartupWatchdog;
using namespace std::chrono_literals;

// What the watchdog reported, from its own thread.
class Reports {
public:
    StartupWatchdog::Handlers handlers() {
        StartupWatchdog::Handlers handlers;
        handlers.halfway = [this] {
            const std::lock_guard lock(mutex_);
            ++halfway_;
        };
        handlers.silence = [this](StartupWatchdog::Silence silence) {
            const std::lock_guard lock(mutex_);
            seen_.push_back(silence);
            arrived_.notify_all();
        };
        return handlers;
    }
    // Waits at most `limit` for a first report.
    bool waitForOne(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return !seen_.empty(); });
    }
    std::vector<StartupWatchdog::Silence> seen() {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    int halfway() {
        const std::lock_guard lock(mutex_);
        return halfway_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<StartupWatchdog::Silence> seen_;
    int halfway_ = 0;
};

// A connection whose socket another thread reads all the time, as Qt's
// event thread reads its connection: the watchdog never gets to read its
// replies itself.
class ReadConnection {
public:
    explicit ReadConnection(const XvfbServer& server)
        : connection_(xcb_connect(server.display().c_str(), nullptr)), reader_([this] {
              while (xcb_generic_event_t* event = xcb_wait_for_event(connection_))
                  std::free(event);
          }) {}
    ~ReadConnection() {
        // The reader sees the end of the stream and stops.
        ::shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);
        reader_.join();
        xcb_disconnect(connection_);
    }
    xcb_connection_t* get() const { return connection_; }

private:
    xcb_connection_t* connection_;
    std::thread reader_;
};

TEST(StartupWatchdog, AServerThatAnswersIsNotReportedHoweverLongStartUpTakes) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    ReadConnection connection(server);
    Reports reports;
    {
        StartupWatchdog watchdog(1s, reports.handlers());
        watchdog.built(connection.get());
        std::this_thread::sleep_for(3s); // start-up busy for several limits
    }
    EXPECT_TRUE(reports.seen().empty());
    EXPECT_EQ(reports.halfway(), 0);
}

TEST(StartupWatchdog, AServerThatStopsAnsweringIsReportedOnce) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    ReadConnection connection(server);
    Reports reports;
    StartupWatchdog watchdog(1s, reports.handlers());
    watchdog.built(connection.get());
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    // The limit is 1 s; a watchdog that misses the silence never reports.
    EXPECT_TRUE(reports.waitForOne(30s));
    std::this_thread::sleep_for(1500ms);
    ::kill(server.pid(), SIGCONT);
    EXPECT_EQ(reports.seen(), std::vector{StartupWatchdog::Silence::NoReply});
    watchdog.stop();
}

TEST(StartupWatchdog, AServerThatGoesAwayIsReported) {
    auto server = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server->isRunning()) << server->error();
    xcb_connection_t* connection = xcb_connect(server->display().c_str(), nullptr);
    Reports reports;
    {
        // A limit far beyond the wait: the report comes from the closed
        // connection.
        StartupWatchdog watchdog(10min, reports.handlers());
        watchdog.built(connection);
        server.reset();
        EXPECT_TRUE(reports.waitForOne(30s));
    }
    EXPECT_EQ(reports.seen(), std::vector{StartupWatchdog::Silence::ConnectionLost});
    xcb_disconnect(connection);
}

TEST(StartupWatchdog, AStoppedWatchdogReportsNothing) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    ReadConnection connection(server);
    Reports reports;
    StartupWatchdog watchdog(300ms, reports.handlers());
    watchdog.built(connection.get());
    watchdog.stop();
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    std::this_thread::sleep_for(1500ms);
    ::kill(server.pid(), SIGCONT);
    EXPECT_TRUE(reports.seen().empty());
}

// The thread that builds the application object is stuck inside Qt: the
// watchdog counts the time it takes.
TEST(StartupWatchdog, AnApplicationObjectNotBuiltInTimeIsReportedAfterAHalfwayLook) {
    Reports reports;
    StartupWatchdog watchdog(1s, reports.handlers());
    EXPECT_TRUE(reports.waitForOne(30s));
    EXPECT_EQ(reports.seen(), std::vector{StartupWatchdog::Silence::NotBuilt});
    EXPECT_EQ(reports.halfway(), 1);
}

TEST(StartupWatchdog, AnApplicationObjectBuiltInTimeIsNotReported) {
    Reports reports;
    {
        StartupWatchdog watchdog(1s, reports.handlers());
        watchdog.built(nullptr); // no X connection to watch after it
        std::this_thread::sleep_for(1500ms);
    }
    EXPECT_TRUE(reports.seen().empty());
    EXPECT_EQ(reports.halfway(), 0);
}

} // namespace
