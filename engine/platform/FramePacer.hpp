#pragma once

namespace engine {

// Keeps the window's loop at a steady frame rate where vsync does not (a virtual display, a driver with
// vsync off). After each frame the loop asks how long to wait; frames start a whole period apart on a fixed
// schedule, so neither oversleeps nor an occasional slow frame cost frames: a frame that ends past its
// deadline is followed at once by the next, until the schedule is met again. Only a real stall (more than
// kStallPeriods late: a window drag, a debugger, a slow load) starts a new schedule, so it never turns into
// a long burst of hurried frames. Behind a throttling vsync the deadlines have already passed and it
// never waits.
class FramePacer {
public:
    // Lateness, in periods, past which the schedule is given up rather than caught up.
    static constexpr double kStallPeriods = 4.0;

    // `fps` of 0 or less: unpaced.
    explicit FramePacer(int fps) : period_(fps > 0 ? 1.0 / fps : 0.0) {}

    // Seconds to wait now, at `now` seconds on a steady clock, before the next frame starts (0: at once).
    double Delay(double now);

    // Sleeps the given seconds precisely (a coarse sleep, then a short spin for the remainder).
    static void Sleep(double seconds);

private:
    double period_;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
