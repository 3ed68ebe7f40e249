#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class WeaponSlot;

// The charge bar of one weapon slot: the horizontal scale of its descendant "ScalingBar" shows
// currentEnergy against MaxEnergy. Beside it a row of pips counts the charges of the weapon in the slot:
// one pip per charge a shot takes (3 or 5), lit as the board's slot tiles charge it. The scene makes the
// pips (as many as the hungriest weapon needs) and hands over the slot; the row follows the slot's weapon
// every frame, so a weapon that changes or leaves the slot changes it at once.
class WeaponSlotVisualisation : public engine::Component {
public:
    int slotID = 0;
    float MaxEnergy = 1.0f;
    float currentEnergy = 0.01f;
    engine::Ref<engine::GameObject> theScalingBar;
    engine::Ref<WeaponSlot> weaponSlot;
    std::vector<engine::Ref<engine::Image>> pips;
    glm::vec4 litPipColor{1.0f};
    glm::vec4 unlitPipColor{1.0f, 1.0f, 1.0f, 0.2f};

    void Start() override;
    void LateUpdate() override;
    void AddEnergy(float amount);
    void RemoveAllEnergy();
    // The pips shown: the charges a shot of the slot's weapon takes; 0 with no weapon in the slot.
    int PipCount() const;
    // The pips lit: the charges collected, up to a full row.
    int LitPipCount() const;

private:
    void redraw();
    void redrawPips();
};

}  // namespace game
