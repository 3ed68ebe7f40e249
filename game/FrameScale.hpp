#pragma once

#include "engine/core/Time.hpp"

namespace game {

// The frame rate that the amounts the game applies once a frame were tuned at: a sway's phase step, a
// spin, the enemy plasma's damage, the beam sound's fade step.
inline constexpr float kTunedFrameRate = 60.0f;

// The current frame's length in frames at kTunedFrameRate: 1 for a frame of 1/60 s (exactly, so a 60 Hz
// run is unchanged), 0.5 at 120 Hz, 0 in a frame that advanced no game time. Applied once a frame, an
// amount times this is the same per second at any frame rate. Called from Update.
inline float FrameScale() { return engine::Time::deltaTime() * kTunedFrameRate; }

}  // namespace game
