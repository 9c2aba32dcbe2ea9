// A long session opens a fresh window after every game. Building, using and
// deleting the window again and again must leave nothing behind: no widget,
// no listed window, and no heap that grows with the number of windows.
#include "window/mein.h"

#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/Window.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define BRINDLEMOOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLEMOOR_ASAN 1
#endif
#endif

#ifdef BRINDLEMOOR_ASAN
// The runtime of both compilers has this function, but gcc 12 ships no header
// that declares it.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

namespace {

std::size_t heapInUse() {
#ifdef BRINDLEMOOR_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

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
    const std::size_t heapBefore = heapInUse();

    constexpr int kWindows = 100;
    for (int i = 0; i < kWindows; ++i)
        playOneWindow();

    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(platform::GetImplicitWindow("mein"), nullptr);
    const std::size_t heapAfter = heapInUse();
    const std::size_t grown = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
    // A window holds ~1 MB of widgets; keeping even a small part of each
    // would pass this bound many times over.
    EXPECT_LT(grown, std::size_t{64} * 1024)
        << "heap grew by " << grown << " bytes over " << kWindows << " windows";
}

} // namespace
