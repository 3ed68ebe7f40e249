#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.hpp"

namespace {

// The clock is the argument of Delay, so the loop's times can be written down: at each `now` the pacer is
// asked how long to wait and must answer `delay`.
struct Case {
    std::string name;
    int fps;
    std::vector<std::pair<double, double>> calls;  // (now, expected delay)
};

const std::vector<Case> kCases = {
    // 20 ms periods. The second frame woke 1 ms late and worked 5 ms: it waits only for the rest.
    {"SpacesFramesAWholePeriodFromTheLastDeadline", 50, {{1.000, 0.020}, {1.026, 0.014}}},
    // A frame that ends 10 ms past its deadline is followed at once, and the one after is back on the
    // schedule (1.060), so the late frame's time is not lost.
    {"ALateFrameIsCaughtUpNotLost", 50, {{1.000, 0.020}, {1.050, 0.0}, {1.055, 0.005}}},
    // 75 ms late (under four periods): quick frames until the schedule is met again at 1.120.
    {"LatenessUnderTheStallLimitIsCaughtUp",
     50,
     {{1.000, 0.020}, {1.115, 0.0}, {1.116, 0.0}, {1.117, 0.0}, {1.118, 0.0}, {1.119, 0.001}}},
    // 160 ms late is a stall: a new schedule starts now, with no burst after it.
    {"AStallStartsANewSchedule", 50, {{1.000, 0.020}, {1.200, 0.0}, {1.205, 0.015}, {1.230, 0.010}}},
    {"ZeroFpsIsUnpaced", 0, {{1.0, 0.0}, {1.0, 0.0}, {5.0, 0.0}}},
};

// Names the case in test listings, rather than printing its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FramePacerCase : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FramePacerCase, AnswersEachCall) {
    const Case& c = GetParam();
    engine::FramePacer pacer(c.fps);
    for (const auto& [now, delay] : c.calls) {
        SCOPED_TRACE("now " + std::to_string(now));
        EXPECT_NEAR(pacer.Delay(now), delay, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(FramePacer, FramePacerCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

// Two minutes of a loop on a fake clock at 60 fps: frames mostly take 3 ms, every seventh takes 25 ms (more
// than a period), and every sleep oversleeps by a millisecond. The schedule absorbs all of it.
TEST(FramePacer, HoldsTheRateOverTwoMinutesOfUnevenFrames) {
    constexpr double kSeconds = 120.0;
    constexpr double kOversleep = 0.001;
    engine::FramePacer pacer(60);
    double now = 0.0;
    int frames = 0;
    while (now < kSeconds) {
        ++frames;
        now += frames % 7 == 0 ? 0.025 : 0.003;
        double delay = pacer.Delay(now);
        if (delay > 0.0) now += delay + kOversleep;
    }
    EXPECT_GE(frames / kSeconds, 59.9);
    EXPECT_LE(frames / kSeconds, 60.1);
}
