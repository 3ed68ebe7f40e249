/*
 * Shows two independent readings of a slot: a bar scaled from the energy that callers push in, and
 * pips polled from the slot's weapon every frame. The pips keep no count of their own, so nothing
 * has to notify them of a charge or a new weapon.
 */
#include "game/player/WeaponSlotVisualisation.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

#include "game/Names.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/weapons/Weapon.hpp"

namespace game {

namespace {

// An empty bar still shows a sliver, so the player sees where it fills up.
constexpr float kEmptyEnergy = 0.01f;

// Depth first: a child's whole branch is searched before its next sibling. The parent itself is
// not tested.
engine::GameObject* FindDescendant(const engine::Transform* parent, std::string_view name) {
    for (engine::Transform* child : parent->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void WeaponSlotVisualisation::Start() {
    theScalingBar = FindDescendant(transform(), names::kScalingBar);
    redraw();
    redrawPips();
}

void WeaponSlotVisualisation::LateUpdate() { redrawPips(); }

int WeaponSlotVisualisation::PipCount() const {
    const Weapon* weapon = weaponSlot ? weaponSlot->weaponInSlot.get() : nullptr;
    // A weapon that requires 0 charges still gets one pip.
    return weapon ? std::max(weapon->gridItemsRequiredToShoot, 1) : 0;
}

int WeaponSlotVisualisation::LitPipCount() const {
    const Weapon* weapon = weaponSlot ? weaponSlot->weaponInSlot.get() : nullptr;
    return weapon ? std::clamp(weapon->collectedGridItems, 0, PipCount()) : 0;
}

void WeaponSlotVisualisation::AddEnergy(float amount) {
    currentEnergy += amount;
    redraw();
}

void WeaponSlotVisualisation::RemoveAllEnergy() {
    currentEnergy = kEmptyEnergy;
    redraw();
}

void WeaponSlotVisualisation::redraw() {
    // Energy added before Start has found the bar stays in currentEnergy, and Start's redraw shows
    // it.
    if (!theScalingBar || MaxEnergy <= 0.0f) return;
    theScalingBar->transform()->localScale = {currentEnergy / MaxEnergy, 1.0f, 1.0f};
}

void WeaponSlotVisualisation::redrawPips() {
    const int shown = PipCount(), lit = LitPipCount();
    for (int i = 0; i < int(pips.size()); ++i) {
        engine::Image* pip = pips[size_t(i)].get();
        if (!pip) continue;
        // With five pips, 3 charges required and 2 collected, pips 0 and 1 are lit, 2 is unlit,
        // and 3 and 4 are hidden.
        if (pip->gameObject()->activeSelf() != (i < shown)) pip->gameObject()->SetActive(i < shown);
        pip->color = i < lit ? litPipColor : unlitPipColor;
    }
}

}  // namespace game
