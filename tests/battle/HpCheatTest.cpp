/*
 * Checks that PushButton1 sets the hero's HP field to 10000 whatever text it held, including
 * non-numbers, empty text and values too large for an int.
 */
#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

TEST(HpCheat, SetsTheHeroHpTo10000WhateverItHeldAndDoesNothingElse) {
    for (const QString heroHp : {"30", "-5", "abc", "", "99999999999", "10000"}) {
        SCOPED_TRACE(heroHp.toStdString());
        MemoryWindow window;
        window.put(Field::isyutohp, heroHp);

        runHandler(window, "PushButton1_Action");

        // The whole log is exactly one write: the field is never read, so its old text cannot
        // matter.
        EXPECT_EQ(window.log(),
                  std::vector<MemoryWindow::Operation>{writeOf(Field::isyutohp, "10000")});
    }
}

TEST(HpCheat, ASecondClickStillLeaves10000) {
    MemoryWindow window;
    runHandler(window, "PushButton1_Action");
    runHandler(window, "PushButton1_Action");
    EXPECT_EQ(window.shown(Field::isyutohp), "10000");
    EXPECT_TRUE(window.messages().isEmpty());
}

} // namespace
