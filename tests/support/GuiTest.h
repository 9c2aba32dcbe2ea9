#pragma once
// The fixture of tests that play real windows. Each test starts with no
// window open and leaves none behind, whatever it did: a modal window still
// open fails the test and is closed, every window is deleted, and Rnd draws
// from its real source again. A fixture with steps of its own derives from
// it and runs these first: ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp()), and
// GuiTest::TearDown() before its own tidying.
#include <gtest/gtest.h>

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
