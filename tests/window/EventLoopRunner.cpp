/*
 * Runs the game's own loop with two single-shot timers: one posts the step at once, and one ends
 * the loop after 60 s with kLoopHung. quitPending() tells a pending quit by whether something
 * other than its own step ended the loop. closeAllWindows() deletes the game's windows and then
 * flushes deferred deletions.
 */
#include "window/EventLoopRunner.h"

#include "platform/Runtime.h"
#include "platform/Window.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

int runEventLoopWith(const std::function<void()>& step) {
    QTimer post;
    post.setSingleShot(true);
    QObject::connect(&post, &QTimer::timeout, step);
    post.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kLoopHung); });
    guard.start(60'000);
    return platform::RuntimeRun();
}

bool quitPending() {
    return runEventLoopWith([] { QCoreApplication::exit(kLoopLeftByTest); }) != kLoopLeftByTest;
}

void closeAllWindows() {
    // Deleting a window deletes its menus too, which are top-level widgets.
    QList<QPointer<platform::Window>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<platform::Window*>(widget))
            windows.append(window);
    for (const QPointer<platform::Window>& window : windows)
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
