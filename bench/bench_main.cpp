// Runs the benchmarks on Qt's offscreen platform and, after Google
// Benchmark's own table, prints each figure of ours as a ratio against its
// plain-Qt twin from the same run. Twins are named alike: ".../mein" or
// ".../rules" beside ".../plainQt". With --benchmark_repetitions the ratio is
// taken between medians.
#include "MachineFacts.h"
#include "PlainPictures.h"
#include "PlainQtWindow.h"
#include "platform/ImageWell.h"
#include "platform/core/TextLimit.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/PictureItems.h"
#include "window/mein.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The sides we compare against plain Qt, and the target of each group (0:
// no target, the figure is reported only).
const char* const kOurSides[] = {"/mein", "/rules", "/platform"};
constexpr const char* kPlainSide = "/plainQt";

// The offscreen platform says this on every window with size limits, and
// libjpeg warns on every repeated scan of the picture benchmark's files;
// they would bury the table.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0)
        return;
    qt_message_output(type, context, message);
}

double targetFor(const std::string& name) {
    if (name.rfind("BuildWindow/", 0) == 0)
        return 1.2;
    return 0.0;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved table reads plainly.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double ns =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians_[name] = ns;
            } else {
                singles_[name] = ns;
                names_.insert(name);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-58s %12s %12s %7s %7s\n", "ours / plain Qt (real time)", "ours",
                    "plain Qt", "ratio", "target");
        // By name, whatever order the runs came in.
        for (const std::string& name : names_) {
            for (const char* side : kOurSides) {
                const auto at = name.rfind(side);
                if (at == std::string::npos || at + std::string(side).size() != name.size())
                    continue;
                const std::string twin = name.substr(0, at) + kPlainSide;
                const double ours = timeOf(name), plain = timeOf(twin);
                if (ours <= 0 || plain <= 0)
                    continue;
                const double ratio = ours / plain;
                const double target = targetFor(name);
                char targetText[32] = "-";
                if (target > 0)
                    std::snprintf(targetText, sizeof targetText, "%s%.2f",
                                  ratio <= target ? "<=" : "MISS ", target);
                std::printf("%-58s %10.2fus %10.2fus %6.2fx %7s\n", name.c_str(), ours / 1e3,
                            plain / 1e3, ratio, targetText);
            }
        }
        std::fflush(stdout);
    }

private:
    double timeOf(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end())
            return it->second;
        if (const auto it = singles_.find(name); it != singles_.end())
            return it->second;
        return 0;
    }

    std::map<std::string, double> medians_, singles_;
    std::set<std::string> names_;
};

// What a control of either window holds that costs work to set up: a
// field's limit, the length an area keeps of a text past its ceiling, a
// well's picture size. Empty for the other classes.
QString holdings(QWidget* widget, platform::ControlClass controlClass) {
    using platform::ControlClass;
    switch (controlClass) {
    case ControlClass::TextField:
        return QStringLiteral("max %1").arg(qobject_cast<QLineEdit*>(widget)->maxLength());
    case ControlClass::TextArea: {
        auto* area = qobject_cast<QTextEdit*>(widget);
        // Words, not one run: Qt wraps a run without break points in
        // quadratic time.
        area->setPlainText(QStringLiteral("x ").repeated(platform::kAreaCeiling / 2 + 1));
        return QStringLiteral("keeps %1").arg(area->toPlainText().size());
    }
    case ControlClass::ImageWell: {
        QSize size;
        if (auto* well = dynamic_cast<platform::ImageWell*>(widget); well && well->Image())
            size = well->Image()->image().size();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            size = label->pixmap().size();
        return QStringLiteral("picture %1x%2").arg(size.width()).arg(size.height());
    }
    default:
        return {};
    }
}

// Whether both windows' controls hold the same, for the window pair to time
// the same work; prints each difference.
bool holdTheSame(const window::mein& ours, const PlainQtWindow& plain) {
    bool same = true;
    for (const window::ControlRow& row : window::controlTable()) {
        const QString name = platform::qs(row.name);
        auto* ourWidget = dynamic_cast<QWidget*>(ours.ControlByName(name));
        auto* plainWidget = plain.findChild<QWidget*>(name);
        if (!ourWidget || !plainWidget) {
            std::fprintf(stderr, "%s: missing on one side\n", qPrintable(name));
            same = false;
            continue;
        }
        const QString a = holdings(ourWidget, row.controlClass);
        const QString b = holdings(plainWidget, row.controlClass);
        if (a != b) {
            std::fprintf(stderr, "%s: ours %s, plain Qt %s\n", qPrintable(name), qPrintable(a),
                         qPrintable(b));
            same = false;
        }
    }
    return same;
}

// One window of each kind built, painted and gone before any figure is
// taken, so that what Qt sets up once per process (fonts, style, the shared
// menu bar, the glyphs the first paint draws) is counted against neither side.
// The two are compared first; false when they differ.
bool warmUp() {
    window::mein* ours = window::mein::implicitInstance();
    QCoreApplication::processEvents();
    auto* plain = new PlainQtWindow(PlainPictures::kept());
    QCoreApplication::processEvents();
    const bool same = holdTheSame(*ours, *plain);
    delete ours;
    delete plain;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return same;
}

} // namespace

int main(int argc, char** argv) {
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("CPU model", bench::cpuModel());
    QApplication application(argc, argv);
    if (!warmUp()) {
        std::fprintf(stderr, "the window pair does not build the same window\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
