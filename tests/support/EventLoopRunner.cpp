/*
 * Runs the game's own loop for tests: a step is posted by a zero-length timer, and RuntimeRun runs
 * under a one-minute guard. takePendingQuit tells an earlier quit apart from its own exit by the
 * exit code. deleteAllWindows flushes deferred deletions after deleting the windows.
 */
#include "support/EventLoopRunner.h"

#include "platform/Runtime.h"

#include <QCoreApplication>

LoopGuard::LoopGuard() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(kLoopHung); });
    timer_.start(60'000);
}

int runEventLoopWith(const std::function<void()>& step) {
    QTimer post;
    post.setSingleShot(true);
    QObject::connect(&post, &QTimer::timeout, step);
    post.start(0);
    const LoopGuard guard;
    return platform::RuntimeRun();
}

std::optional<int> takePendingQuit() {
    const int code = runEventLoopWith([] { QCoreApplication::exit(kLoopLeftByTest); });
    if (code == kLoopLeftByTest)
        return std::nullopt;
    return code;
}

void deleteAllWindows() {
    platform::RuntimeDeleteWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
