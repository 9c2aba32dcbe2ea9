#include "support/GuiTest.h"

#include "platform/Window.h"
#include "platform/core/Random.h"
#include "support/EventLoopRunner.h"

#include <QApplication>

namespace {

int openWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<platform::Window*>(widget) ? 1 : 0;
    return count;
}

} // namespace

void GuiTest::SetUp() {
    ASSERT_EQ(openWindowCount(), 0) << "a window was open before the test";
}

void GuiTest::TearDown() {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window was left open";
    // Closing one may uncover another; one that will not close is left to
    // go with its window.
    QWidget* closed = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == closed || !modal->close())
            break;
        closed = modal;
    }
    deleteAllWindows();
    platform::setRandomSource({});
}
