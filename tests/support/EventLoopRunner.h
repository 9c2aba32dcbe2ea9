#pragma once
// Runs the application's event loop the way the game does (RuntimeRun), with
// a step posted into it, and tidies up between tests.
#include <QTimer>

#include <functional>
#include <optional>

// What RuntimeRun returns when the loop was ended by nothing but the step
// of takePendingQuit() below.
inline constexpr int kLoopLeftByTest = 42;
// What RuntimeRun returns when nothing ended the loop at all: a guard ends it
// so that a fault fails the test instead of hanging it.
inline constexpr int kLoopHung = 99;

// While it lives, a loop that runs for a minute is ended with kLoopHung.
class LoopGuard {
public:
    LoopGuard();

private:
    QTimer timer_;
};

// Posts `step` to run once the loop runs, runs platform::RuntimeRun() under a
// LoopGuard and returns its exit code. A step that never gets to run is
// dropped.
int runEventLoopWith(const std::function<void()>& step);

// The exit code of a quit asked for and not yet taken, if any: runs the loop
// with a step that ends it with kLoopLeftByTest; a pending quit ends it first
// with its own code. Consumes the pending quit.
std::optional<int> takePendingQuit();

// Deletes every window still open (platform::RuntimeDeleteWindows) and
// whatever awaits deferred deletion, so that the next test starts with none.
void deleteAllWindows();
