#include <gtest/gtest.h>

#include "engine/platform/FramePacer.hpp"

TEST(FramePacer, SpacesFramesAWholePeriodFromTheLastDeadline) {
    engine::FramePacer pacer(50);  // 20 ms
    EXPECT_NEAR(pacer.Delay(1.000), 0.020, 1e-9);
    // The next frame woke 1 ms late and worked 5 ms: it waits only for the rest of its period.
    EXPECT_NEAR(pacer.Delay(1.026), 0.014, 1e-9);
    // A frame that overran its deadline goes on at once and starts a new schedule, without a burst after.
    EXPECT_EQ(pacer.Delay(1.100), 0.0);
    EXPECT_NEAR(pacer.Delay(1.105), 0.015, 1e-9);
}

TEST(FramePacer, ZeroFpsIsUnpaced) {
    engine::FramePacer pacer(0);
    EXPECT_EQ(pacer.Delay(1.0), 0.0);
    EXPECT_EQ(pacer.Delay(1.0), 0.0);
}
