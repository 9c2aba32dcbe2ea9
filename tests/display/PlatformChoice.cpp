// Prints the display probe's choice of platform, then Qt's own, left to
// itself, in the same environment: "probe: NAME" ("probe: none" when the
// probe finds none), then "qt: NAME". When Qt finds none it aborts, as it
// does.
#include "platform/DisplayProbe.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    platform::DisplayProbe probe; // its X connection stays open while Qt connects
    const std::string reason = probe.missingDisplayReason();
    const std::string list = probe.platformList();
    const std::string entry = reason.empty() ? list.substr(0, list.find(';')) : "none";
    const QString name = QString::fromStdString(entry.substr(0, entry.find(':'))).toLower();
    std::printf("probe: %s\n", name.toUtf8().constData());
    std::fflush(stdout);
    QGuiApplication application(argc, argv);
    std::printf("qt: %s\n", QGuiApplication::platformName().toUtf8().constData());
    return 0;
}
