#include "game/visual_effects/CockpitLight.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"

namespace game {

namespace {

constexpr float kRestingIntensity = 1.0f;
constexpr float kFallPerFrame = 0.5f;

}  // namespace

void CockpitLight::Start() { cockpitLight = GetComponent<engine::Light>(); }

void CockpitLight::Update() {
    if (!cockpitLight) return;
    float& intensity = cockpitLight->intensity;
    // The fall stops at the resting intensity: 1.2 goes to 1, not to 0.7, so a flash never ends in a dip.
    intensity = intensity > kRestingIntensity ? std::max(intensity - kFallPerFrame, kRestingIntensity)
                                              : kRestingIntensity;
}

void CockpitLight::SetIntensity(float amount) {
    if (cockpitLight) cockpitLight->intensity = amount;
}

}  // namespace game
