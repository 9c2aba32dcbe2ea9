/*
 * Checks the hero-name key hook. Given a window and a sender text, it writes that text into
 * TextField1 and returns false. A null window, a missing sender, or a window without TextField1
 * each throw NilObjectException.
 */
#include "MemoryWindow.h"

#include "battle/Commands.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

TEST(KeyHook, ReSetsTheHeroNameToTheSendersTextAndLetsTheKeyThrough) {
    MemoryWindow window;
    window.put(Field::TextField1, "イシュトX");

    // False is what lets the key through. The log still shows a write, even though the field
    // already holds the same text.
    EXPECT_FALSE(battle::TextField1_KeyDown(&window, QString("イシュトX")));

    EXPECT_EQ(window.log(),
              std::vector<MemoryWindow::Operation>{writeOf(Field::TextField1, "イシュトX")});
    EXPECT_EQ(window.shown(Field::TextField1), "イシュトX");
}

TEST(KeyHook, ANilImplicitInstanceThrows) {
    EXPECT_THROW(battle::TextField1_KeyDown(nullptr, QString("イシュト")),
                 platform::NilObjectException);
}

TEST(KeyHook, ANilSenderThrowsAndLeavesTheNameAlone) {
    MemoryWindow window;
    // std::nullopt is the nil sender. The throw comes before any write, so the opening name stays.
    EXPECT_THROW(battle::TextField1_KeyDown(&window, std::nullopt), platform::NilObjectException);
    EXPECT_EQ(window.count(MemoryWindow::Kind::Write), 0);
    EXPECT_EQ(window.shown(Field::TextField1), "イシュト");
}

TEST(KeyHook, AWindowWithoutTheHeroNameFieldThrows) {
    MemoryWindow window;
    window.remove(Field::TextField1);
    EXPECT_THROW(battle::TextField1_KeyDown(&window, QString("イシュト")),
                 platform::NilObjectException);
}

} // namespace
