// A long session opens a fresh window after every game. Building, using and
// deleting the window again and again must leave nothing behind: no widget,
// no listed window, and no heap that grows with the number of windows.
#include "window/mein.h"

#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include "support/ProcessMemory.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One short game on a fresh window: type a name, look at every page, close.
void playOneWindow() {
    window::mein* window = window::mein::implicitInstance();
    auto* name = dynamic_cast<platform::TextField*>(window->ControlByName("TextField1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, "Ab");
    auto* panel = dynamic_cast<platform::TabPanel*>(window->ControlByName("TabPanel1"));
    ASSERT_NE(panel, nullptr);
    for (int page = 0; page < panel->count(); ++page)
        panel->setCurrentIndex(page);
    QCoreApplication::processEvents();
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(RebuildTest, ManyWindowsInTurnLeaveNoWidgetWindowOrGrowingHeapBehind) {
    // Qt's style caches its painted buttons, keyed by palette, up to a fixed
    // limit (10 MB by default); without it only our own memory is measured.
    QPixmapCache::setCacheLimit(0);
    for (int i = 0; i < 20; ++i)
        playOneWindow(); // fonts, pictures and Qt's own caches settle
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    const std::int64_t heapBefore = heapInUse();

    constexpr int kWindows = 100;
    for (int i = 0; i < kWindows; ++i)
        playOneWindow();

    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(platform::GetImplicitWindow("mein"), nullptr);
    const std::int64_t heapAfter = heapInUse();
    const std::int64_t grown = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
    // A window holds ~1 MB of widgets; keeping even a small part of each
    // would pass this bound many times over.
    EXPECT_LT(grown, std::int64_t{64} * 1024)
        << "heap grew by " << grown << " bytes over " << kWindows << " windows";
}

} // namespace
