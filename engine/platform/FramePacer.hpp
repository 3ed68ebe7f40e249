#pragma once

namespace engine {

// Keeps the window's loop at a steady frame rate where vsync does not (a virtual display, a driver with
// vsync off). After each frame the loop asks how long to wait; frames are spaced a whole period apart
// from the previous deadline, so small oversleeps do not add up, and a frame that runs late starts a new
// schedule rather than being followed by a burst of short ones. Behind a throttling vsync the deadlines
// have already passed and it never waits.
class FramePacer {
public:
    // `fps` of 0 or less: unpaced.
    explicit FramePacer(int fps) : period_(fps > 0 ? 1.0 / fps : 0.0) {}

    // Seconds to wait now, at `now` seconds on a steady clock, before the next frame starts.
    double Delay(double now);

    // Sleeps the given seconds precisely (a coarse sleep, then a short spin for the remainder).
    static void Sleep(double seconds);

private:
    double period_;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
