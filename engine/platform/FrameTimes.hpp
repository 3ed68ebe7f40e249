#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {

// The work time of every measured frame of a run, for the report --report-frame-time prints at the end:
// the mean and the 95th and 99th percentiles (a mean hides the frames a player feels).
class FrameTimes {
public:
    void Add(double seconds) { samples_.push_back(seconds); }
    int count() const { return int(samples_.size()); }
    double mean() const {
        if (samples_.empty()) return 0.0;
        double sum = 0.0;
        for (double s : samples_) sum += s;
        return sum / double(samples_.size());
    }
    // The frame time that `fraction` (0..1) of the frames stay at or under.
    double Percentile(double fraction) const {
        if (samples_.empty()) return 0.0;
        std::vector<double> sorted = samples_;
        size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())));
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(index), sorted.end());
        return sorted[index];
    }
    // "mean frame time: X ms over N frames", then the percentiles on a line of their own.
    void Print() const {
        std::printf("mean frame time: %.3f ms over %d frames\n", mean() * 1000.0, count());
        std::printf("frame time percentiles: p95 %.3f ms, p99 %.3f ms\n", Percentile(0.95) * 1000.0,
                    Percentile(0.99) * 1000.0);
    }

private:
    std::vector<double> samples_;
};

}  // namespace engine
