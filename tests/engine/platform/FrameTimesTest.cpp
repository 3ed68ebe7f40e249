#include <algorithm>
#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FrameTimes.hpp"

namespace {

// What a sorted list of every frame gives at `fraction`, as the report has always read it.
double ExactPercentile(std::vector<double> series, double fraction) {
    std::sort(series.begin(), series.end());
    return series[std::min(series.size() - 1, size_t(fraction * double(series.size())))];
}

}  // namespace

TEST(FrameTimes, PercentilesAndMeanMatchTheWholeSeries) {
    struct Case {
        const char* name;
        std::vector<double> series;
    };
    std::vector<Case> cases;
    Case ramp{"1 to 1000 ms, shuffled", {}};
    for (int ms = 1; ms <= 1000; ++ms) ramp.series.push_back(ms / 1000.0);
    std::shuffle(ramp.series.begin(), ramp.series.end(), std::mt19937(7));
    cases.push_back(ramp);
    // Smooth frames with a few hitches: the 99th percentile is a hitch, the 95th is not.
    Case hitches{"16 ms with 1% at 100 ms", std::vector<double>(990, 0.016)};
    hitches.series.insert(hitches.series.end(), 10, 0.100);
    cases.push_back(hitches);
    cases.push_back({"one fast frame", {0.0000004}});
    Case wide{"microseconds to seconds", {}};
    for (int i = 0; i < 5000; ++i) wide.series.push_back(2e-6 * std::pow(1.003, i));
    cases.push_back(wide);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FrameTimes times;
        double sum = 0.0;
        for (double s : c.series) {
            times.Add(s);
            sum += s;
        }
        EXPECT_EQ(times.count(), int(c.series.size()));
        EXPECT_NEAR(times.mean(), sum / double(c.series.size()), 1e-12);
        for (double fraction : {0.0, 0.5, 0.95, 0.99, 1.0}) {
            const double exact = ExactPercentile(c.series, fraction);
            EXPECT_NEAR(times.Percentile(fraction), exact, exact * 0.006) << "at " << fraction;
        }
    }
}

TEST(FrameTimes, FramesOfOneLengthGiveThatLengthExactly) {
    engine::FrameTimes times;
    EXPECT_EQ(times.Percentile(0.95), 0.0) << "no frames";
    EXPECT_EQ(times.mean(), 0.0);
    for (int i = 0; i < 100000; ++i) times.Add(0.0125);
    EXPECT_EQ(times.Percentile(0.95), 0.0125);
    EXPECT_EQ(times.Percentile(0.99), 0.0125);
}

// A soak of hours records millions of frames: the summary must keep no list that grows with them, which
// a type that copies as plain bytes cannot hold.
TEST(FrameTimes, KeepsNoStorageThatGrowsWithTheFrames) {
    EXPECT_TRUE(std::is_trivially_copyable_v<engine::FrameTimes>);
    engine::FrameTimes times;
    for (int i = 0; i < 1'000'000; ++i) times.Add(0.016);
    EXPECT_EQ(times.count(), 1'000'000);
    EXPECT_DOUBLE_EQ(times.Percentile(0.99), 0.016);
}
