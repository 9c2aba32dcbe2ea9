// The game executable as a user starts it, in a process of its own.
#include "platform/x11/DisplayProbe.h"
#include "platform/x11/StartupWatchdog.h"
#include "support/ListeningSocket.h"
#include "support/SilentXServer.h"
#include "support/XServerProxy.h"
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QString gamePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brindlemoor");
}

QProcessEnvironment environmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

TEST(BrindlemoorExecutable, WithoutADisplayPrintsOneLineAndFails) {
    QProcess game;
    game.setProcessEnvironment(environmentWithoutDisplay());
    game.start(gamePath(), {});
    ASSERT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
    ASSERT_TRUE(game.waitForFinished(60'000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(game.exitCode(), 0);
    EXPECT_TRUE(game.readAllStandardOutput().isEmpty());
    const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
    EXPECT_TRUE(errors.endsWith(QLatin1Char('\n'))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("display"))) << errors.toStdString();
}

// No display but the variables given.
QProcessEnvironment environmentWith(const QList<QPair<QString, QString>>& variables) {
    QProcessEnvironment environment = environmentWithoutDisplay();
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    return environment;
}

// The game waits for its player: it must not end by itself. whileRunning
// looks at the running game.
void expectKeepsRunning(const QList<QPair<QString, QString>>& variables,
                        const std::function<void()>& whileRunning = {}) {
    QProcess game;
    game.setProcessEnvironment(environmentWith(variables));
    game.start(gamePath(), {});
    ASSERT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
    EXPECT_FALSE(game.waitForFinished(2'000))
        << "ended with " << game.exitCode() << ": "
        << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
    if (whileRunning)
        whileRunning();
    game.kill();
    EXPECT_TRUE(game.waitForFinished(60'000));
}

TEST(BrindlemoorExecutable, WithAScreenKeepsRunningUntilEnded) {
    expectKeepsRunning({{"QT_QPA_PLATFORM", "offscreen"}});
}

// How a run of the game that ends by itself ended.
struct Ended {
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

std::unique_ptr<QProcess> startGame(const QList<QPair<QString, QString>>& variables) {
    auto game = std::make_unique<QProcess>();
    game->setProcessEnvironment(environmentWith(variables));
    game->start(gamePath(), {});
    EXPECT_TRUE(game->waitForStarted()) << game->errorString().toStdString();
    return game;
}

Ended finishGame(QProcess& game) {
    // Long enough for start-up's own limit on a display that never answers.
    EXPECT_TRUE(game.waitForFinished(120'000)) << "the game did not end by itself";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    if (game.state() != QProcess::NotRunning) {
        game.kill();
        game.waitForFinished();
    }
    return {game.exitCode(), game.readAllStandardOutput(),
            QString::fromLocal8Bit(game.readAllStandardError())};
}

Ended runGame(const QList<QPair<QString, QString>>& variables) {
    return finishGame(*startGame(variables));
}

// One line of a readable length, whatever the environment held.
constexpr qsizetype kMaxLineLength = 600;

void expectOneLineFailure(const Ended& run, const QString& saying, const std::string& what) {
    EXPECT_EQ(run.exitCode, 1) << what << ": " << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty()) << what;
    EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << what << ":\n" << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith(QLatin1Char('\n'))) << what << ": " << run.errors.toStdString();
    EXPECT_LE(run.errors.size(), kMaxLineLength) << what << ": " << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(saying)) << what << ": " << run.errors.toStdString();
}

// A TCP port on the loopback address that nothing listens on, as an X
// display number (port 6000 + N).
int unusedTcpDisplayNumber() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    EXPECT_TRUE(bound);
    return ntohs(address.sin_port) - 6000; // ephemeral ports lie far above 6000
}

bool runXauth(const QString& file, const QString& display, const QString& cookie) {
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"),
                {"-q", "-f", file, "add", display, QStringLiteral("."), cookie});
    return xauth.waitForFinished(60'000) && xauth.exitStatus() == QProcess::NormalExit &&
           xauth.exitCode() == 0;
}

// An X server that lets in only clients that know its cookie, on its Unix
// socket and on TCP; Xvfb is started with -auth on a file made by xauth.
class GuardedServer {
public:
    GuardedServer() {
        QString cookie;
        for (int i = 0; i < 4; ++i)
            cookie += QString::number(QRandomGenerator::global()->generate(), 16)
                          .rightJustified(8, QLatin1Char('0'));
        // The server takes every cookie in its file, whatever display it names.
        if (!runXauth(serverAuthority(), ":0", cookie))
            return;
        server_ = std::make_unique<XvfbServer>(
            std::vector<std::string>{"-auth", serverAuthority().toStdString(), "-listen", "tcp"});
        if (server_->isRunning())
            ready_ = runXauth(clientAuthority(), display(), cookie);
    }

    bool ready() const { return ready_; }
    std::string error() const { return server_ ? server_->error() : "xauth failed"; }
    QString display() const { return QString::fromStdString(server_->display()); }
    int number() const { return server_->number(); }
    // An authority file with the server's cookie, and a path with none.
    QString clientAuthority() const { return directory_.filePath("client"); }
    QString nowhere() const { return directory_.filePath("no-such-authority"); }

private:
    QString serverAuthority() const { return directory_.filePath("server"); }

    QTemporaryDir directory_;
    std::unique_ptr<XvfbServer> server_;
    bool ready_ = false;
};

TEST(BrindlemoorExecutable, AnXServerThatRefusesOrLacksTheScreenGivesOneLineAndExitCodeOne) {
    GuardedServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    const QString tcp = QStringLiteral("localhost:%1").arg(server.number());
    struct Case {
        const char* what;
        QString display;
        QString authority;
        QString saying;
    };
    const QList<Case> cases = {
        {"login refused", server.display(), server.nowhere(), "refuses the connection"},
        {"login refused over TCP", tcp, server.nowhere(), "refuses the connection"},
        {"no such screen", server.display() + ".3", server.clientAuthority(), "has no screen 3"},
        {"nothing listens on the TCP port",
         QStringLiteral("127.0.0.1:%1").arg(unusedTcpDisplayNumber()), server.clientAuthority(),
         "no display answers"},
    };
    for (const Case& c : cases) {
        for (const char* platform : {"", "xcb"}) {
            QList<QPair<QString, QString>> variables = {{"DISPLAY", c.display},
                                                        {"XAUTHORITY", c.authority}};
            if (*platform)
                variables.append(
                    qMakePair(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform)));
            expectOneLineFailure(runGame(variables), c.saying,
                                 std::string(c.what) + " " + platform);
        }
    }
}

// The cookie reaches Qt's connection from the file XAUTHORITY names, or
// else from ~/.Xauthority.
TEST(BrindlemoorExecutable, AnXServerThatLetsItInGetsTheWindow) {
    GuardedServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    expectKeepsRunning({{"DISPLAY", server.display()}, {"XAUTHORITY", server.clientAuthority()}});
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::copy(server.clientAuthority(), home.filePath(".Xauthority")));
    expectKeepsRunning({{"DISPLAY", server.display()}, {"HOME", home.path()}});
}

// The X side of a game window, seen from a client of the test's own.
class XClient {
public:
    explicit XClient(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~XClient() { xcb_disconnect(connection_); }
    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    // A top-level window shown with the title, or 0 when there is none.
    xcb_window_t shownWindow(const QString& title) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr);
        if (!tree)
            return 0;
        xcb_window_t found = 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (viewable && titleOf(children[i]) == title)
                found = children[i];
        }
        std::free(tree);
        return found;
    }

    // What a window manager sends when the player closes the window.
    void askToClose(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    QString titleOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"),
                                                    atom("UTF8_STRING"), 0, 256),
                                   nullptr);
        QString title;
        if (reply)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                      xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }

    xcb_connection_t* connection_;
};

// Starts that cannot show the window: each ends at once with one line of a
// readable length and exit code 1, never in Qt's abort, a crash, a hang, a
// wait for the display's time limit or a stray line.
TEST(BrindlemoorExecutable, EveryStartThatCannotShowTheWindowGivesOneLineAndExitCodeOne) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    ASSERT_TRUE(QFile::setPermissions(directory.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString fifo = directory.filePath("authority-fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ListeningSocket wayland(directory.filePath("wayland-test"));
    ASSERT_TRUE(wayland.listening());

    const QString good = QString::fromStdString(server.display());
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(unusedTcpDisplayNumber());
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> variables;
        QString saying;
    };
    const QList<Case> cases = {
        {"screen -1", {{"DISPLAY", good + ".-1"}}, "has no screen -1"},
        {"screen 2^32 - 1", {{"DISPLAY", good + ".4294967295"}}, "has no screen 4294967295"},
        {"screen 2^31", {{"DISPLAY", good + ".2147483648"}}, "has no screen 2147483648"},
        {"screen beyond 2^32", {{"DISPLAY", good + ".99999999999"}}, "has no screen 99999999999"},
        {"one screen past the last", {{"DISPLAY", good + ".1"}}, "has no screen 1"},
        {"QT_QPA_PLATFORM=XCB, nobody answering",
         {{"QT_QPA_PLATFORM", "XCB"}, {"DISPLAY", nobody}},
         "no display answers at DISPLAY=" + nobody},
        {"QT_QPA_PLATFORM=bogus",
         {{"QT_QPA_PLATFORM", "bogus"}, {"DISPLAY", good}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=bogus"},
        {"QT_QPA_PLATFORM=wayland without its plugin",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "wayland-test"},
          {"XDG_RUNTIME_DIR", directory.path()},
          {"DISPLAY", good}},
         "no Qt platform plugin is installed for QT_QPA_PLATFORM=wayland"},
        {"WAYLAND_DISPLAY answering, no Wayland plugin, no DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", directory.path()}},
         "no display: DISPLAY is unset and no Qt platform plugin is installed for Wayland "
         "(WAYLAND_DISPLAY=wayland-test)"},
        {"DISPLAY with a newline",
         {{"DISPLAY", good + "\nsecond line"}},
         "DISPLAY=" + good + "\\nsecond line"},
        {"DISPLAY of 10,000 characters",
         {{"DISPLAY", ":" + QString(9999, QLatin1Char('7'))}},
         "no display answers at DISPLAY=:777"},
        {"XAUTHORITY a FIFO",
         {{"DISPLAY", good}, {"XAUTHORITY", fifo}},
         "the X authority file XAUTHORITY=" + fifo + " is not a regular file"},
        {"XAUTHORITY /dev/zero",
         {{"DISPLAY", good}, {"XAUTHORITY", "/dev/zero"}},
         "the X authority file XAUTHORITY=/dev/zero is not a regular file"},
        // A regular file of size 0 that never ends, on a healthy server.
        {"XAUTHORITY /proc/self/pagemap",
         {{"DISPLAY", good}, {"XAUTHORITY", "/proc/self/pagemap"}},
         "the X authority file XAUTHORITY=/proc/self/pagemap is larger than 1 MiB"},
        // Qt's platform plugins that give up without their device aborted.
        {"QT_QPA_PLATFORM=eglfs without a DRM device",
         {{"QT_QPA_PLATFORM", "eglfs"}},
         "the Qt platform plugin for QT_QPA_PLATFORM=eglfs gave up: Could not find DRM device!"},
        {"QT_QPA_PLATFORM=linuxfb without a framebuffer",
         {{"QT_QPA_PLATFORM", "linuxfb"}},
         "the Qt platform linuxfb found no screen (QT_QPA_PLATFORM=linuxfb)"},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        expectOneLineFailure(runGame(c.variables), c.saying, c.what);
        // Well within the display's 10 s: none of these waits on an answer.
        EXPECT_LT(clock.elapsed(), platform::kDisplayAnswerLimit.count() * 1000 * 3 / 4) << c.what;
    }
}

// Displays that fall silent before the first window is shown, at each
// point start-up waits on them: before the connection is let in, after it
// is let in, and after the window was asked for, on the connection Qt
// itself uses. Each ends with one line and exit code 1 after the 10 s
// limit, never in a hang. The games run side by side, each on a server of
// its own.
TEST(BrindlemoorExecutable, ADisplaySilentBeforeTheFirstWindowEndsStartUpWithinTheLimit) {
    XvfbServer stopped;
    ASSERT_TRUE(stopped.isRunning()) << stopped.error();
    SilentXServer silent;
    ASSERT_TRUE(silent.isRunning()) << silent.error();
    XvfbServer behindProxy;
    ASSERT_TRUE(behindProxy.isRunning()) << behindProxy.error();
    XClient keeper(behindProxy.display()); // the server never resets under the test
    ASSERT_TRUE(keeper.connected());
    XServerProxy proxy(behindProxy.display(), XServerProxy::Policy::SilentFromFirstMapWindow);
    ASSERT_TRUE(proxy.isRunning()) << proxy.error();
    ASSERT_EQ(::kill(stopped.pid(), SIGSTOP), 0);

    const QString stoppedDisplay = QString::fromStdString(stopped.display());
    const QString silentDisplay = QString::fromStdString(silent.display());
    const QString proxyDisplay = QString::fromStdString(proxy.display());
    struct Case {
        const char* what;
        QString display;
        QString saying;
    };
    const QList<Case> cases = {
        {"a stopped server", stoppedDisplay,
         "no display answers at DISPLAY=" + stoppedDisplay + " (no reply within 10 s)"},
        {"a server that stops answering after letting the game in", silentDisplay,
         "the X server at DISPLAY=" + silentDisplay + " stopped answering (no reply within 10 s)"},
        {"a server that stops answering when the window is to be mapped", proxyDisplay,
         "the X server at DISPLAY=" + proxyDisplay + " stopped answering (no reply within 10 s)"},
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> games;
    for (const Case& c : cases)
        games.push_back(startGame({{"DISPLAY", c.display}}));
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Case& c = cases[static_cast<qsizetype>(i)];
        expectOneLineFailure(finishGame(*games[i]), c.saying, c.what);
        // The limit is 10 s; a hang took for ever.
        EXPECT_LT(clock.elapsed(), 60'000) << c.what;
    }
    ::kill(stopped.pid(), SIGCONT);
    // The silence came on Qt's own connection, the only one start-up made:
    // the silent server let it in, and the proxy's went silent at the
    // window's map request, after Qt had started.
    EXPECT_GE(silent.clientsLetIn(), 1);
    EXPECT_EQ(proxy.silencedAtMapWindow(), 1);
}

// Whether the process has a thread of the name.
bool hasThread(qint64 pid, const QString& name) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile comm(tasks + "/" + id + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            return true;
    }
    return false;
}

// Starts the game on the server; once its window is shown, optionally
// stops the server for longer than start-up waits on it, then closes the
// window as a player does and expects a clean end. The test's own client
// stays connected throughout: a server that loses its last client resets.
void expectWindowShownAndClosed(XvfbServer& server, XClient& x,
                                const QList<QPair<QString, QString>>& variables, bool pauseServer,
                                const std::string& what) {
    QProcess game;
    game.setProcessEnvironment(environmentWith(variables));
    game.start(gamePath(), {});
    ASSERT_TRUE(game.waitForStarted()) << what << ": " << game.errorString().toStdString();
    xcb_window_t window = 0;
    QElapsedTimer clock;
    clock.start();
    while (!window && game.state() == QProcess::Running && clock.elapsed() < 60'000) {
        game.waitForFinished(100);
        window = x.shownWindow(QStringLiteral("メインページ"));
    }
    ASSERT_NE(window, 0u) << what << ": no window; "
                          << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
    if (pauseServer) {
        // The window is mapped; once the game has taken its exposure, start-up
        // stops watching the server.
        const char* const watchdog = platform::StartupWatchdog::kThreadName;
        clock.restart();
        while (hasThread(game.processId(), watchdog) && clock.elapsed() < 60'000)
            game.waitForFinished(100);
        EXPECT_FALSE(hasThread(game.processId(), watchdog)) << what;
        // Longer than the 10 s start-up waits: with the window shown, a
        // server that stops answering does not end the game.
        ::kill(server.pid(), SIGSTOP);
        EXPECT_FALSE(game.waitForFinished(12'000))
            << what << ": ended with " << game.exitCode() << ": "
            << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
        ::kill(server.pid(), SIGCONT);
    }
    x.askToClose(window);
    EXPECT_TRUE(game.waitForFinished(60'000)) << what << ": the window did not close";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(game.exitCode(), 0)
        << what << ": " << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
    if (game.state() != QProcess::NotRunning) {
        game.kill();
        game.waitForFinished();
    }
}

// Qt matches platform names without regard to case, and skips a name
// without a plugin.
TEST(BrindlemoorExecutable, PlatformNamesAsQtTakesThemShowTheWindow) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    const QString display = QString::fromStdString(server.display());
    expectWindowShownAndClosed(server, x, {{"QT_QPA_PLATFORM", "XCB"}, {"DISPLAY", display}}, true,
                               "QT_QPA_PLATFORM=XCB");
    expectWindowShownAndClosed(server, x, {{"QT_QPA_PLATFORM", "bogus;xcb"}, {"DISPLAY", display}},
                               false, "QT_QPA_PLATFORM=bogus;xcb");
}

// A display that answers its first connection only: start-up makes no
// connection before Qt's own, so Qt's is the one answered and the window
// shows. (When start-up connected first and watched its own connection, Qt
// waited on the unanswered one for ever.)
TEST(BrindlemoorExecutable, ADisplayThatAnswersItsFirstConnectionOnlyShowsTheWindow) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    XClient x(server.display());
    ASSERT_TRUE(x.connected());
    XServerProxy proxy(server.display(), XServerProxy::Policy::AnswerFirstConnectionOnly);
    ASSERT_TRUE(proxy.isRunning()) << proxy.error();
    expectWindowShownAndClosed(server, x, {{"DISPLAY", QString::fromStdString(proxy.display())}},
                               false, "first connection answered");
    EXPECT_EQ(proxy.connections(), 1);
}

// A server that goes away under a shown window: Qt ends the game from inside
// its event loop, with one line and exit code 1, and the application object
// stays whole while it does (deleting it under the running loop crashed).
TEST(BrindlemoorExecutable, AServerThatGoesAwayEndsTheGameWithExitCodeOne) {
    auto server = std::make_unique<XvfbServer>();
    ASSERT_TRUE(server->isRunning()) << server->error();
    QProcess game;
    {
        XClient x(server->display());
        ASSERT_TRUE(x.connected());
        QProcessEnvironment environment =
            environmentWith({{"DISPLAY", QString::fromStdString(server->display())}});
        // Qt ends the process with exit() from inside its event loop, which
        // never frees the font database's fontconfig objects: no leak check
        // for this one run (the sanitizers' other checks stay).
        if (const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS")); !asan.isEmpty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               asan + QStringLiteral(":detect_leaks=0"));
        game.setProcessEnvironment(environment);
        game.start(gamePath(), {});
        ASSERT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
        QElapsedTimer clock;
        clock.start();
        while (!x.shownWindow(QStringLiteral("メインページ")) &&
               game.state() == QProcess::Running && clock.elapsed() < 60'000)
            game.waitForFinished(100);
        ASSERT_NE(x.shownWindow(QStringLiteral("メインページ")), 0u)
            << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
    }
    server.reset();
    ASSERT_TRUE(game.waitForFinished(60'000)) << "the game outlived its display";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "crashed";
    EXPECT_EQ(game.exitCode(), 1)
        << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
}

// Qt goes on to the next platform when xcb fails; so does the game, and Qt
// does not try xcb again (an unusable authority file would block it).
TEST(BrindlemoorExecutable, APlatformAfterAFailedXcbIsTaken) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    expectKeepsRunning({{"QT_QPA_PLATFORM", "xcb;offscreen"}});
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString fifo = directory.filePath("authority-fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody holds the FIFO open for reading: neither the probe nor Qt
    // waits on it.
    expectKeepsRunning({{"QT_QPA_PLATFORM", "xcb;offscreen"},
                        {"DISPLAY", QString::fromStdString(server.display())},
                        {"XAUTHORITY", fifo}},
                       [&] {
                           const int writer = ::open(QFile::encodeName(fifo).constData(),
                                                     O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                           EXPECT_TRUE(writer < 0 && errno == ENXIO) << "the FIFO has a reader";
                           if (writer >= 0)
                               ::close(writer);
                       });
}

} // namespace
