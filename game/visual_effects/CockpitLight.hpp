#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Light;
}

namespace game {

// A light that falls back to its resting intensity after any raise.
class CockpitLight : public engine::Component {
public:
    engine::Ref<engine::Light> cockpitLight;

    void Start() override;
    void Update() override;
    void SetIntensity(float amount);
};

}  // namespace game
