#include "support/EventLoopRunner.h"

#include "platform/Runtime.h"
#include "platform/Window.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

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
