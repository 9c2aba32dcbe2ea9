// The display probe as Qt's own connection meets it right after: an X server
// whose last client leaves resets itself, and a connection made during the
// reset fails, so the probe must not be that last client when Qt connects.
#include "platform/DisplayProbe.h"
#include "support/XvfbServer.h"

#include <QByteArray>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

TEST(DisplayProbe, AServerWithNoOtherClientStillTakesTheConnectionThatFollows) {
    qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
    qunsetenv("WAYLAND_DISPLAY");
    // A probe that closed its connection first made about one connection in
    // three fail here. Each round has a server of its own, so no round waits
    // on the reset the previous one caused, however loaded the machine is.
    for (int round = 0; round < 8; ++round) {
        XvfbServer server;
        ASSERT_TRUE(server.isRunning()) << server.error();
        qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
        platform::DisplayProbe probe;
        ASSERT_EQ(probe.missingDisplayReason(), "") << "round " << round;
        xcb_connection_t* qtsOwn = xcb_connect(server.display().c_str(), nullptr);
        EXPECT_EQ(xcb_connection_has_error(qtsOwn), 0) << "round " << round;
        xcb_disconnect(qtsOwn);
    }
}

} // namespace
