// The game executable as a user starts it, in a process of its own.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

QString gamePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brindlemoor");
}

QProcessEnvironment environmentWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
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

TEST(BrindlemoorExecutable, WithAScreenKeepsRunningUntilEnded) {
    QProcess game;
    QProcessEnvironment environment = environmentWithoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(environment);
    game.start(gamePath(), {});
    ASSERT_TRUE(game.waitForStarted()) << game.errorString().toStdString();
    // The game waits for its player: it must not end by itself.
    EXPECT_FALSE(game.waitForFinished(2'000))
        << "ended with " << game.exitCode() << ": "
        << QString::fromLocal8Bit(game.readAllStandardError()).toStdString();
    game.kill();
    EXPECT_TRUE(game.waitForFinished(60'000));
}

} // namespace
