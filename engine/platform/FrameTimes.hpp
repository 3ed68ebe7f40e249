#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace engine {

// A summary of the work time of a run's measured frames, for the report --report-frame-time prints at the
// end: the count, the mean and the 95th and 99th percentiles (a mean hides the frames a player feels).
// It keeps a fixed histogram rather than every frame, so a run of hours costs what a run of a second
// does: the buckets grow by 1% from a microsecond to about 20 seconds, so a percentile is within half a
// percent of the frame time it stands for (and exact when every frame took the same time).
class FrameTimes {
public:
    void Add(double seconds) {
        ++count_;
        sum_ += seconds;
        smallest_ = std::min(smallest_, seconds);
        largest_ = std::max(largest_, seconds);
        ++buckets_[BucketOf(seconds)];
    }
    int count() const { return int(count_); }
    double mean() const { return count_ == 0 ? 0.0 : sum_ / double(count_); }
    // The frame time that `fraction` (0..1) of the frames stay at or under.
    double Percentile(double fraction) const {
        if (count_ == 0) return 0.0;
        // The rank a sorted list of every frame would be read at.
        const uint64_t rank = std::min(count_ - 1, uint64_t(std::max(0.0, fraction) * double(count_)));
        uint64_t below = 0;
        for (int i = 0; i < kBuckets; ++i) {
            below += buckets_[size_t(i)];
            if (below > rank) return std::clamp(kSmallest * std::pow(kGrowth, i + 0.5), smallest_, largest_);
        }
        return largest_;
    }
    // "mean frame time: X ms over N frames", then the percentiles on a line of their own.
    void Print() const {
        std::printf("mean frame time: %.3f ms over %d frames\n", mean() * 1000.0, count());
        std::printf("frame time percentiles: p95 %.3f ms, p99 %.3f ms\n", Percentile(0.95) * 1000.0,
                    Percentile(0.99) * 1000.0);
    }

private:
    // Where the buckets start: anything quicker counts in the first.
    static constexpr double kSmallest = 1e-6;
    static constexpr double kGrowth = 1.01;
    static constexpr int kBuckets = 1700;

    static size_t BucketOf(double seconds) {
        if (!(seconds > kSmallest)) return 0;
        const double bucket = std::log(seconds / kSmallest) / std::log(kGrowth);
        return size_t(std::min(bucket, double(kBuckets - 1)));
    }

    uint64_t count_ = 0;
    double sum_ = 0.0;
    double smallest_ = std::numeric_limits<double>::infinity();
    double largest_ = -std::numeric_limits<double>::infinity();
    std::array<uint32_t, kBuckets> buckets_{};
};

}  // namespace engine
