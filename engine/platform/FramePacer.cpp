#include "engine/platform/FramePacer.hpp"

#include <chrono>
#include <thread>

namespace engine {

double FramePacer::Delay(double now) {
    if (period_ <= 0.0) return 0.0;
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += period_;
    if (now - next_ > kStallPeriods * period_) next_ = now;
    return next_ > now ? next_ - now : 0.0;
}

void FramePacer::Sleep(double seconds) {
    if (seconds <= 0.0) return;
    using Clock = std::chrono::steady_clock;
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // The system's sleep overshoots by up to a millisecond or two; leave that to the spin.
    constexpr double kSpin = 0.002;
    if (seconds > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kSpin));
    while (Clock::now() < until) std::this_thread::yield();
}

}  // namespace engine
