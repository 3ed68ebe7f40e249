#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// One weapon button of a slot on the upgrade screen. The button's object is named by its weapon ID; its
// glow shows while that weapon is the slot's weapon. WeaponSlotSelectButtons switches the glows.
class WeaponSelectButton : public engine::Component {
public:
    // Shown while this weapon sits in the slot.
    engine::Ref<engine::GameObject> SelectedGlow;

    // Shows or hides the glow.
    void SetSelectedState(bool state);
};

}  // namespace game
