#pragma once
// Runs platform_choice (PlatformChoice.cpp) in an environment with no
// display variables but those given: as the game starts, or as plain Qt
// starts ("qt").
#include "display/DisplayVariables.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

struct StartRun {
    bool ended = false;   // by itself, within the wait
    bool crashed = false; // by a signal (Qt's abort)
    int exitCode = -1;
    std::string platform; // what "started: NAME" named; empty when none
    std::string errors;
};

inline StartRun runStart(const QList<QPair<QString, QString>>& variables,
                         const QStringList& arguments = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : kDisplayVariables)
        environment.remove(QString::fromLatin1(variable));
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(PLATFORM_CHOICE), arguments);
    StartRun run;
    if (!helper.waitForStarted() || !helper.waitForFinished(60'000)) {
        helper.kill();
        helper.waitForFinished();
        return run;
    }
    run.ended = true;
    run.crashed = helper.exitStatus() == QProcess::CrashExit;
    run.exitCode = helper.exitCode();
    const QString output = QString::fromUtf8(helper.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^started: (.*)$"), QRegularExpression::MultilineOption)
            .match(output);
    run.platform = match.hasMatch() ? match.captured(1).toStdString() : std::string();
    run.errors = helper.readAllStandardError().toStdString();
    return run;
}
