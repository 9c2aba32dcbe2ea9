// The game executable as a user starts it, in a process of its own.
#include "support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// The game waits for its player: it must not end by itself.
void expectKeepsRunning(const QList<QPair<QString, QString>>& variables) {
    QProcess game;
    game.setProcessEnvironment(environmentWith(variables));
    game.start(gamePath(), {});
    ASSERT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
    EXPECT_FALSE(game.waitForFinished(2'000))
        << "ended with " << game.exitCode() << ": "
        << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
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

Ended runGame(const QList<QPair<QString, QString>>& variables) {
    QProcess game;
    game.setProcessEnvironment(environmentWith(variables));
    game.start(gamePath(), {});
    EXPECT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
    // Long enough for the probe's own limit on a display that never answers.
    EXPECT_TRUE(game.waitForFinished(120'000)) << "the game did not end by itself";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    if (game.state() != QProcess::NotRunning) {
        game.kill();
        game.waitForFinished();
    }
    return {game.exitCode(), game.readAllStandardOutput(),
            QString::fromLocal8Bit(game.readAllStandardError())};
}

void expectOneLineFailure(const Ended& run, const QString& saying, const std::string& what) {
    EXPECT_EQ(run.exitCode, 1) << what << ": " << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty()) << what;
    EXPECT_EQ(run.errors.count(QLatin1Char('\n')), 1) << what << ":\n" << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith(QLatin1Char('\n'))) << what << ": " << run.errors.toStdString();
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

TEST(BrindlemoorExecutable, AnXServerThatLetsItInGetsTheWindow) {
    GuardedServer server;
    ASSERT_TRUE(server.ready()) << server.error();
    expectKeepsRunning({{"DISPLAY", server.display()}, {"XAUTHORITY", server.clientAuthority()}});
}

// A server that accepts the connection and then never answers (here a
// stopped one) must not hold start-up for ever.
TEST(BrindlemoorExecutable, AnXServerThatNeverAnswersGivesOneLineAndExitCodeOne) {
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
    expectOneLineFailure(runGame({{"DISPLAY", QString::fromStdString(server.display())}}),
                         "no display answers", "stopped server");
    ::kill(server.pid(), SIGCONT);
}

} // namespace
