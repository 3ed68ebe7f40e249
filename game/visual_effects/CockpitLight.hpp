#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Light.hpp"

namespace game {

// The light of the battle's cockpit, on the scene object "CockpitLight" beside its Light. A raise of the
// intensity (SetIntensity) falls back by 0.5 a frame to the resting intensity of 1, and anything below 1
// is put back to 1 at once. The standard laser finds it by that name when it first runs.
class CockpitLight : public engine::Component {
public:
    // The light on the same object, taken at first run; empty when there is none.
    engine::Ref<engine::Light> cockpitLight;

    // Takes the light of the same object.
    void Start() override;
    // Lets a raised intensity fall back towards 1.
    void Update() override;
    // Sets the light's intensity; the following frames bring it back to 1.
    void SetIntensity(float amount);
};

}  // namespace game
