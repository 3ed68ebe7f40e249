#pragma once

namespace engine {

// The game's clock, read through the current engine. Inside a fixed-step handler deltaTime() is the
// fixed step (0.02 s) and time() is the time of that step.
class Time {
public:
    // Seconds of game time since the engine started.
    static float time();
    // Duration of the current frame, or of the current fixed step inside FixedUpdate.
    static float deltaTime();
    // Frames begun since the engine started (the first frame is 1).
    static int frameCount();
};

// Size of the game's screen in pixels.
class Screen {
public:
    static int width();
    static int height();
};

}  // namespace engine
