// A paste with nothing to paste, into a text field and a text area, by
// middle-click and by Ctrl+V, as real X input: on an X display where nothing
// has been copied, Qt's text edit read the first entry of an empty list of
// formats and crashed. The controls run in a process of their own
// (tests/xclipboard/PasteTarget.cpp), so that a crash shows as its end.
#include "XTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Gesture {
    const char* what;
    bool area;   // else the field
    bool middle; // else Ctrl+V
};

void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.what;
}

class PasteCrashTest : public ::testing::TestWithParam<Gesture> {};

TEST_P(PasteCrashTest, NothingCopiedPastesNothingAndTheControlsCarryOn) {
    clearSelection("CLIPBOARD");
    clearSelection("PRIMARY");
    LineProcess target(QStringLiteral(PASTE_TARGET), {});
    const QList<QByteArray> ready = target.readLine().split(' ');
    ASSERT_EQ(ready.size(), 6) << "paste_target did not start";
    const auto window = static_cast<xcb_window_t>(ready[1].toULong());
    const QPoint local = GetParam().area ? QPoint(ready[4].toInt(), ready[5].toInt())
                                         : QPoint(ready[2].toInt(), ready[3].toInt());
    const QPoint at = rootPosition(window, local);

    fakeClick(at, 1);
    if (GetParam().middle)
        fakeClick(at, 2);
    else
        fakeKey('v', true);
    // With nothing copied the paste ends at once; this process's loop runs
    // meanwhile.
    QTest::qWait(2'000);
    target.write("texts");
    const QByteArray texts = target.readLineStartingWith("texts", 30'000);

    QProcess& process = target.process();
    ASSERT_EQ(process.state(), QProcess::Running)
        << "paste_target ended: "
        << (process.exitStatus() == QProcess::CrashExit ? "crash, signal " : "exit ")
        << process.exitCode();
    EXPECT_EQ(texts, QByteArray("texts 名前|一行目\r二行目"));
}

INSTANTIATE_TEST_SUITE_P(Gestures, PasteCrashTest,
                         ::testing::Values(Gesture{"AreaMiddleClick", true, true},
                                           Gesture{"AreaCtrlV", true, false},
                                           Gesture{"FieldMiddleClick", false, true},
                                           Gesture{"FieldCtrlV", false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
