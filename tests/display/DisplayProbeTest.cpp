// The display probe as Qt's own connection meets it right after: an X server
// whose last client leaves resets itself, and a connection made during the
// reset fails, so the probe must not be that last client when Qt connects.
#include "platform/DisplayProbe.h"
#include "support/XvfbServer.h"

#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <thread>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

TEST(DisplayProbe, AServerWithNoOtherClientStillTakesTheConnectionThatFollows) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qunsetenv("WAYLAND_DISPLAY");
    // A probe that closed its connection first made about one connection in
    // three fail here.
    for (int round = 0; round < 8; ++round) {
        platform::DisplayProbe probe;
        ASSERT_EQ(probe.missingDisplayReason(), "") << "round " << round;
        xcb_connection_t* qtsOwn = xcb_connect(server.display().c_str(), nullptr);
        EXPECT_EQ(xcb_connection_has_error(qtsOwn), 0) << "round " << round;
        xcb_disconnect(qtsOwn);
        // Both gone, the server resets; the next round starts after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace
