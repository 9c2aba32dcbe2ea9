// The platform the game's start-up takes is the one Qt takes, left to
// itself, in the same environment; where Qt starts none (it aborts), the
// game's start-up ends with one line and exit code 1. Qt's real choice is the
// reference. (Where Qt crashes instead, as on a negative screen number, the
// executable's test checks the game.)
#include "display/StartRun.h"
#include "support/ListeningSocket.h"
#include "support/XvfbServer.h"

#include <QTemporaryDir>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(PlatformChoice, TheGameStartsOnThePlatformQtTakes) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    // Connected throughout: a server that loses its last client resets, and
    // a helper connecting then would fail for a reason of the test's own.
    xcb_connection_t* keeper = xcb_connect(server.display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(keeper), 0);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ListeningSocket wayland(runtime.filePath("wayland-test"));
    ASSERT_TRUE(wayland.listening());
    const QString good = QString::fromStdString(server.display());
    const QPair<QString, QString> runtimeDir = {"XDG_RUNTIME_DIR", runtime.path()};

    struct Case {
        const char* what;
        QList<QPair<QString, QString>> variables;
        std::string chosen; // "none" when no platform can start
    };
    const QList<Case> cases = {
        {"nothing set", {}, "none"},
        {"DISPLAY", {{"DISPLAY", good}}, "xcb"},
        {"QT_QPA_PLATFORM set but empty", {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", good}}, "xcb"},
        {"upper-case name", {{"QT_QPA_PLATFORM", "XCB"}, {"DISPLAY", good}}, "xcb"},
        {"arguments after the name", {{"QT_QPA_PLATFORM", "xcb:foo=1"}, {"DISPLAY", good}}, "xcb"},
        {"a name without a plugin first",
         {{"QT_QPA_PLATFORM", "bogus;xcb"}, {"DISPLAY", good}},
         "xcb"},
        {"an empty entry", {{"QT_QPA_PLATFORM", ";xcb"}, {"DISPLAY", good}}, "xcb"},
        {"an empty name part", {{"QT_QPA_PLATFORM", ":xcb"}, {"DISPLAY", good}}, "xcb"},
        {"no entry at all", {{"QT_QPA_PLATFORM", ";"}, {"DISPLAY", good}}, "none"},
        {"a space is part of the name", {{"QT_QPA_PLATFORM", " xcb"}, {"DISPLAY", good}}, "none"},
        {"xcb failing, then offscreen", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, "offscreen"},
        {"mixed case and arguments", {{"QT_QPA_PLATFORM", "Offscreen:foo"}}, "offscreen"},
        {"minimal", {{"QT_QPA_PLATFORM", "minimal"}}, "minimal"},
        {"wayland without its plugin, then offscreen",
         {{"QT_QPA_PLATFORM", "wayland;offscreen"}, {"WAYLAND_DISPLAY", "wayland-test"}},
         "offscreen"},
        {"WAYLAND_DISPLAY without the plugin, DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"DISPLAY", good}},
         "xcb"},
        {"WAYLAND_DISPLAY without the plugin, no DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-test"}},
         "none"},
        {"WAYLAND_DISPLAY empty, no DISPLAY", {{"WAYLAND_DISPLAY", ""}}, "none"},
        {"XDG_SESSION_TYPE=wayland, DISPLAY",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", good}},
         "xcb"},
        {"a screen the server lacks", {{"DISPLAY", good + ".1"}}, "none"},
        {"QT_QPA_PLATFORM names xcb, the display is not one",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", "nonsense"}},
         "none"},
    };
    for (const Case& c : cases) {
        QList<QPair<QString, QString>> variables = c.variables;
        variables.append(runtimeDir);
        const StartRun game = runStart(variables);
        const StartRun qt = runStart(variables, {QStringLiteral("qt")});
        ASSERT_TRUE(game.ended && qt.ended) << c.what << ": a start did not end";
        EXPECT_EQ(qt.platform, c.chosen == "none" ? std::string() : c.chosen) << c.what;
        EXPECT_EQ(game.platform, qt.platform) << c.what << ": " << game.errors;
        if (c.chosen == "none") {
            EXPECT_TRUE(qt.crashed) << c.what;
            EXPECT_EQ(game.exitCode, 1) << c.what;
            EXPECT_FALSE(game.crashed) << c.what;
            EXPECT_EQ(std::count(game.errors.begin(), game.errors.end(), '\n'), 1)
                << c.what << ":\n"
                << game.errors;
        }
    }
    xcb_disconnect(keeper);
}

} // namespace
