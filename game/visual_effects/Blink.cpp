#include "game/visual_effects/Blink.hpp"

#include "engine/core/Random.hpp"

namespace game {

namespace {

// The wait is drawn from [BlinkSpeed - kEarlier, BlinkSpeed + kLater]: a flicker comes late more often
// than early.
constexpr float kEarlier = 0.003f;
constexpr float kLater = 0.03f;
// The opacity is drawn from [1 - BlinkIntensity + kDimmest, kBrightest].
constexpr float kDimmest = 0.1f;
constexpr float kBrightest = 0.99f;

}  // namespace

void Blink::Start() { StartRoutine(blink()); }

engine::Routine Blink::blink() {
    co_await engine::WaitSeconds{engine::Random::Range(BlinkSpeed - kEarlier, BlinkSpeed + kLater)};
    const float alpha = engine::Random::Range(1.0f - BlinkIntensity + kDimmest, kBrightest);
    if (TargetImage) {
        TargetImage->color.a = alpha;
        col = TargetImage->color;
    }
    if (TargetText) {
        TargetText->color.a = alpha;
        col = TargetText->color;
    }
    StartRoutine(blink());
}

}  // namespace game
