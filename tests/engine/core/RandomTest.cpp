/*
 * Draws from a seeded random source and checks the bounds of its results and that equal seeds
 * repeat the same sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"

// The integer upper bound is excluded while the float one is allowed. The fixed seed makes every
// run draw the same values, so seeing both 0 and 2 cannot fail by chance.
TEST(Random, BoundsFollowTheGamesRules) {
    engine::RandomSource random(3);
    bool sawLow = false, sawHighInt = false;
    for (int i = 0; i < 20000; ++i) {
        int n = random.Range(0, 3);  // 0, 1 or 2
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        sawHighInt |= n == 2;
        float f = random.Range(1.0f, 3.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 3.0f);
        ASSERT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-5f);
        ASSERT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow && sawHighInt);
    EXPECT_EQ(random.Range(5, 5), 5);  // empty range
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    engine::RandomSource a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
