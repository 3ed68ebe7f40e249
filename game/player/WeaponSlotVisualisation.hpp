#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The charge bar of one weapon slot: the horizontal scale of its descendant "ScalingBar" shows
// currentEnergy against MaxEnergy.
class WeaponSlotVisualisation : public engine::Component {
public:
    int slotID = 0;
    float MaxEnergy = 1.0f;
    float currentEnergy = 0.01f;
    engine::Ref<engine::GameObject> theScalingBar;

    void Start() override;
    void AddEnergy(float amount);
    void RemoveAllEnergy();

private:
    void redraw();
};

}  // namespace game
