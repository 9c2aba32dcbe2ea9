// The display probe: what it quotes, the authority file it hands to Qt's
// connection, and the reason the game's start-up gives, with Qt finding
// and trying the platforms.
#include "platform/x11/DisplayProbe.h"
#include "display/DisplayVariables.h"
#include "display/StartRun.h"
#include "support/XvfbServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// An X server whose last client leaves resets itself, and a connection made
// during the reset fails: start-up must not be a client that leaves before
// Qt connects.
TEST(DisplayProbe, AServerWithNoOtherClientTakesTheConnectionThatFollows) {
    // Each round has a server of its own, so no round waits on a reset the
    // previous one caused, however loaded the machine is.
    for (int round = 0; round < 8; ++round) {
        XvfbServer server;
        ASSERT_TRUE(server.isRunning()) << server.error();
        const StartRun run = runStart(
            {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", QString::fromStdString(server.display())}});
        EXPECT_EQ(run.platform, "xcb") << "round " << round << ": " << run.errors;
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

// A start that fails says why in one line and ends with exit code 1.
void expectFailure(const StartRun& run, const std::string& reason, const std::string& what) {
    ASSERT_TRUE(run.ended) << what;
    EXPECT_FALSE(run.crashed) << what;
    EXPECT_EQ(run.exitCode, 1) << what;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << what << ":\n"
                                                                         << run.errors;
    EXPECT_NE(run.errors.find(reason), std::string::npos) << what << ": " << run.errors;
}

// Qt finds platform plugins by their metadata in the folders it searches;
// the start-up's line names what Qt found, and the most telling reason
// wins.
TEST(DisplayProbe, TakesPlatformsWhereQtFindsThemAndSaysWhatStopsThem) {
    const QString plugins = QStringLiteral(FAKE_PLUGIN_PATH);
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> variables;
        std::string reason;       // a part of it; empty when a platform starts
        std::string started = {}; // then
    };
    const std::vector<Case> cases = {
        {"a plugin in no searched folder",
         {{"QT_QPA_PLATFORM", "brindlefake"}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=brindlefake"},
        {"QT_QPA_PLATFORM_PLUGIN_PATH",
         {{"QT_QPA_PLATFORM", "brindlefake"},
          {"QT_QPA_PLATFORM_PLUGIN_PATH", plugins + "/platforms"}},
         "the Qt platform plugin for QT_QPA_PLATFORM=brindlefake could not start"},
        {"QT_PLUGIN_PATH, second entry",
         {{"QT_QPA_PLATFORM", "brindlefake"}, {"QT_PLUGIN_PATH", "/nonexistent:" + plugins}},
         "the Qt platform plugin for QT_QPA_PLATFORM=brindlefake could not start"},
        {"case and arguments, with what follows",
         {{"QT_QPA_PLATFORM", "bogus;BrindleFake:x=1;offscreen"}, {"QT_PLUGIN_PATH", plugins}},
         "",
         "offscreen"},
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
        const StartRun run = runStart(c.variables);
        if (c.reason.empty())
            EXPECT_EQ(run.platform, c.started) << c.what << ": " << run.errors;
        else
            expectFailure(run, c.reason, c.what);
    }
}

// libX11 reads the authority file to its end before it connects: the file
// XAUTHORITY names (none when it is empty), else ~/.Xauthority. One that
// cannot be read to its end within the limit is refused before Qt
// connects; a missing one is the server's business.
TEST(DisplayProbe, RefusesAnAuthorityFileThatCannotBeReadToItsEnd) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.path();
    ASSERT_TRUE(QDir(path).mkpath("odd/.Xauthority"));
    ASSERT_TRUE(QDir(path).mkpath("plain"));
    for (const auto& [name, size] : {std::pair{"large", (1 << 20) + 1}, {"fits", 1 << 20}}) {
        QFile file(directory.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)) << name;
    }
    const QString odd = path + "/odd";
    const QString plain = path + "/plain";
    const std::string parsed = "(not an X display name)"; // got as far as connecting
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> variables;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"~/.Xauthority a directory",
         {{"HOME", odd}},
         "the X authority file " + odd.toStdString() + "/.Xauthority is not a regular file"},
        {"XAUTHORITY over 1 MiB",
         {{"HOME", plain}, {"XAUTHORITY", path + "/large"}},
         "the X authority file XAUTHORITY=" + path.toStdString() + "/large is larger than 1 MiB"},
        // A regular file of size 0 that never ends.
        {"XAUTHORITY /proc/self/pagemap",
         {{"HOME", plain}, {"XAUTHORITY", "/proc/self/pagemap"}},
         "the X authority file XAUTHORITY=/proc/self/pagemap is larger than 1 MiB"},
        {"XAUTHORITY of 1 MiB", {{"HOME", plain}, {"XAUTHORITY", path + "/fits"}}, parsed},
        {"XAUTHORITY missing", {{"HOME", plain}, {"XAUTHORITY", path + "/none"}}, parsed},
        {"XAUTHORITY empty, ~/.Xauthority not read", {{"HOME", odd}, {"XAUTHORITY", ""}}, parsed},
    };
    for (const Case& c : cases) {
        QList<QPair<QString, QString>> variables = c.variables;
        variables.append(qMakePair(QStringLiteral("DISPLAY"), QStringLiteral("nonsense")));
        expectFailure(runStart(variables), c.reason, c.what);
    }
}

std::string contentsOf(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

// What libX11 reads when Qt connects is exactly what the probe read and
// checked, whatever becomes of the file meanwhile; afterwards XAUTHORITY is
// as it was.
TEST(DisplayProbe, HandsQtTheAuthorityBytesItChecked) {
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string cookie("\x01\x00\x00\x04host\x00\x01"
                             "0\x00\x12MIT-MAGIC-COOKIE-1",
                             32);
    const QString named = directory.filePath("named");
    const QString inHome = directory.filePath(".Xauthority");
    const QString missing = directory.filePath("none");
    struct Case {
        const char* what;
        std::optional<QString> xauthority; // unset when empty
        QString file;                      // the one read
        std::string contents;
    };
    const std::vector<Case> cases = {
        {"XAUTHORITY", named, named, cookie},
        {"~/.Xauthority", std::nullopt, inHome, cookie},
        {"a missing file: no entries", missing, missing, ""},
    };
    for (const Case& c : cases) {
        for (const QString& path : {named, inHome}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(cookie.data(), static_cast<qint64>(cookie.size()));
        }
        QFile::remove(missing);
        for (const char* variable : kDisplayVariables)
            qunsetenv(variable);
        qputenv("DISPLAY", ":0"); // the probe connects nowhere before Qt
        qputenv("HOME", QFile::encodeName(directory.path()));
        if (c.xauthority)
            qputenv("XAUTHORITY", QFile::encodeName(*c.xauthority));
        {
            platform::DisplayProbe probe;
            ASSERT_EQ(probe.missingDisplayReason(), "") << c.what;
            const QByteArray handed = qgetenv("XAUTHORITY");
            EXPECT_NE(handed, QFile::encodeName(c.file)) << c.what;
            EXPECT_EQ(contentsOf(handed), c.contents) << c.what;
            // The file changes before Qt connects: Qt still reads what was
            // checked, and nobody can change that.
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << c.what;
            file.write("more");
            file.close();
            EXPECT_EQ(contentsOf(handed), c.contents) << c.what;
            const int writer = ::open(handed.constData(), O_WRONLY | O_CLOEXEC);
            EXPECT_TRUE(writer < 0 || ::write(writer, "x", 1) < 0) << c.what;
            if (writer >= 0)
                ::close(writer);
            probe.restoreAuthority();
            EXPECT_EQ(qEnvironmentVariableIsSet("XAUTHORITY"), c.xauthority.has_value()) << c.what;
            if (c.xauthority) {
                EXPECT_EQ(qgetenv("XAUTHORITY"), QFile::encodeName(*c.xauthority)) << c.what;
            }
        }
    }
    qunsetenv("XAUTHORITY");
    qunsetenv("DISPLAY");
    qputenv("HOME", home);
}

} // namespace
