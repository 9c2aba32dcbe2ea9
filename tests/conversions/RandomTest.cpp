/*
 * Checks that Rnd draws from a replaceable source. By default it gives values in [0, 1), a source
 * set with setRandomSource is called once per Rnd, and setting an empty source restores the
 * default.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace {

class RandomSource : public ::testing::Test {
protected:
    // Resetting after each test keeps a replaced source from reaching later tests.
    void TearDown() override { platform::setRandomSource({}); }
};

TEST_F(RandomSource, DefaultGivesFractionsInTheHalfOpenUnitRange) {
    for (int i = 0; i < 1000; ++i) {
        const double f = platform::Rnd();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
}

TEST_F(RandomSource, AReplacedSourceGivesOneValuePerCallUntilRestored) {
    int calls = 0;
    platform::setRandomSource([&] { return ++calls * 0.25; });
    EXPECT_EQ(platform::Rnd(), 0.25);
    EXPECT_EQ(platform::Rnd(), 0.5);
    EXPECT_EQ(calls, 2);

    platform::setRandomSource({});
    const double f = platform::Rnd();
    EXPECT_EQ(calls, 2);
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
}

} // namespace
