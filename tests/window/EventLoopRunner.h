#pragma once
// Runs the application's event loop the way the game does (RuntimeRun), with
// a step posted into it, and tidies up between tests.
#include <functional>

// What RuntimeRun returns when the loop was ended by nothing but the step
// of quitPending() below.
inline constexpr int kLoopLeftByTest = 42;
// What RuntimeRun returns when nothing ended the loop at all: a guard ends it
// so that a fault fails the test instead of hanging it.
inline constexpr int kLoopHung = 99;

// Posts `step` to run once the loop runs, runs platform::RuntimeRun() and
// returns its exit code. A step that never gets to run is dropped.
int runEventLoopWith(const std::function<void()>& step);

// Whether a quit has been asked: runs the loop with a step that ends it with
// kLoopLeftByTest; a pending quit ends it first with its own code. Consumes
// the pending quit.
bool quitPending();

// Deletes every window still open, so that the next test starts with none.
void closeAllWindows();
