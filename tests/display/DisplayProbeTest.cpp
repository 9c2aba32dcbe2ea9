// The display probe: the connection Qt makes right after it, the platform
// plugins it finds, the reason it gives, and how it quotes the environment.
#include "platform/DisplayProbe.h"
#include "display/DisplayVariables.h"
#include "support/XvfbServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// An X server whose last client leaves resets itself, and a connection made
// during the reset fails, so the probe must not be that last client when Qt
// connects.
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

TEST(DisplayProbe, QuotesAValueOnOneBoundedLine) {
    struct Case {
        std::string value;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {":0", ":0"},
        {"", ""},
        {":0\nsecond", ":0\\nsecond"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("\x1b[31m\0x", 7), "\\x1b[31m\\x00x"},
        {"back\\slash", "back\\\\slash"},
        {"\xe3\x81\x82", "\\xe3\\x81\\x82"},
        {"\x7f", "\\x7f"},
        {std::string(100, 'a'), std::string(100, 'a')},
        {std::string(101, 'a'), std::string(100, 'a') + "..."},
        {std::string(10'000, 'a'), std::string(100, 'a') + "..."},
        // An escape is never cut in two.
        {std::string(98, 'a') + "\n", std::string(98, 'a') + "\\n"},
        {std::string(99, 'a') + "\n", std::string(99, 'a') + "..."},
        {std::string(97, 'a') + "\x01", std::string(97, 'a') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::printableValue(c.value), c.shown) << c.value.size() << " bytes";
}

// The probe's environment: the variables named are set, the other display
// variables are not.
void setEnvironment(const std::vector<std::pair<const char*, std::string>>& variables) {
    for (const char* variable : kDisplayVariables)
        qunsetenv(variable);
    for (const auto& [name, value] : variables)
        qputenv(name, QByteArray::fromStdString(value));
}

// Qt finds platform plugins by their metadata in the folders it searches;
// the probe looks in the same folders, and the most telling reason wins.
TEST(DisplayProbe, FindsPlatformsWhereQtFindsThemAndSaysWhatStopsThem) {
    const std::string plugins = FAKE_PLUGIN_PATH;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> variables;
        std::string reason;            // a part of it; empty for none
        std::string platformList = {}; // when there is no reason
    };
    const std::vector<Case> cases = {
        {"a plugin in no searched folder",
         {{"QT_QPA_PLATFORM", "brindlefake"}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=brindlefake"},
        {"QT_QPA_PLATFORM_PLUGIN_PATH",
         {{"QT_QPA_PLATFORM", "brindlefake"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins + "/platforms"}},
         "",
         "brindlefake"},
        {"QT_PLUGIN_PATH, second entry",
         {{"QT_QPA_PLATFORM", "brindlefake"}, {"QT_PLUGIN_PATH", "/nonexistent:" + plugins}},
         "",
         "brindlefake"},
        {"case and arguments, with what follows",
         {{"QT_QPA_PLATFORM", "bogus;BrindleFake:x=1;offscreen"}, {"QT_PLUGIN_PATH", plugins}},
         "",
         "BrindleFake:x=1;offscreen"},
        {"a plugin of another interface",
         {{"QT_QPA_PLATFORM", "brindlewrong"}, {"QT_PLUGIN_PATH", plugins}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=brindlewrong"},
        {"the display's problem before a missing plugin",
         {{"QT_QPA_PLATFORM", "bogus;xcb"}, {"DISPLAY", "nonsense"}},
         "no display answers at DISPLAY=nonsense (not an X display name)"},
        {"a missing plugin before no display at all",
         {{"QT_QPA_PLATFORM", "xcb;bogus"}},
         "no Qt platform plugin is installed for bogus (QT_QPA_PLATFORM=xcb;bogus)"},
        {"no display at all", {{"QT_QPA_PLATFORM", "xcb"}}, "no X display (DISPLAY is unset)"},
        {"nothing set", {}, "no display (DISPLAY and WAYLAND_DISPLAY are unset)"},
        {"XDG_SESSION_TYPE=wayland",
         {{"XDG_SESSION_TYPE", "wayland"}},
         "no display: DISPLAY is unset and no Qt platform plugin is installed for Wayland "
         "(XDG_SESSION_TYPE=wayland)"},
        {"the value quoted safely",
         {{"QT_QPA_PLATFORM", "bo\ngus"}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=bo\\ngus"},
        {"XAUTHORITY a directory",
         {{"DISPLAY", ":0"}, {"XAUTHORITY", "/"}},
         "the X authority file XAUTHORITY=/ is not a regular file"},
    };
    for (const Case& c : cases) {
        setEnvironment(c.variables);
        platform::DisplayProbe probe;
        const std::string reason = probe.missingDisplayReason();
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "") << c.what;
            EXPECT_EQ(probe.platformList(), c.platformList) << c.what;
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        }
        EXPECT_EQ(probe.takeConnection(), nullptr) << c.what;
    }
}

// libX11 reads the authority file to its end before it connects: the file
// XAUTHORITY names (none when it is empty), else ~/.Xauthority. One it
// could not finish is refused before any connection; a missing one is the
// server's business.
TEST(DisplayProbe, RefusesAnAuthorityFileThatCannotBeReadToItsEnd) {
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string path = directory.path().toStdString();
    ASSERT_TRUE(QDir(directory.path()).mkpath("odd/.Xauthority"));
    ASSERT_TRUE(QDir(directory.path()).mkpath("plain"));
    for (const auto& [name, size] : {std::pair{"large", (1 << 20) + 1}, {"fits", 1 << 20}}) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)) << name;
    }
    const std::string odd = path + "/odd";
    const std::string plain = path + "/plain";
    const std::string parsed = "(not an X display name)"; // got as far as connecting
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> variables;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"~/.Xauthority a directory",
         {{"HOME", odd}},
         "the X authority file " + odd + "/.Xauthority is not a regular file"},
        {"XAUTHORITY over 1 MiB",
         {{"HOME", plain}, {"XAUTHORITY", path + "/large"}},
         "the X authority file XAUTHORITY=" + path + "/large is larger than 1 MiB"},
        {"XAUTHORITY of 1 MiB", {{"HOME", plain}, {"XAUTHORITY", path + "/fits"}}, parsed},
        {"XAUTHORITY missing", {{"HOME", plain}, {"XAUTHORITY", path + "/none"}}, parsed},
        {"XAUTHORITY empty, ~/.Xauthority not read", {{"HOME", odd}, {"XAUTHORITY", ""}}, parsed},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<const char*, std::string>> variables = c.variables;
        variables.emplace_back("DISPLAY", "nonsense");
        setEnvironment(variables);
        platform::DisplayProbe probe;
        const std::string reason = probe.missingDisplayReason();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
    qputenv("HOME", home);
}

} // namespace
