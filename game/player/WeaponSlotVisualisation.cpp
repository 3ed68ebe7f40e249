#include "game/player/WeaponSlotVisualisation.hpp"

#include <string_view>

#include "engine/core/GameObject.hpp"

#include "game/Names.hpp"

namespace game {

namespace {

// An empty bar still shows a sliver, so the player sees where it fills up.
constexpr float kEmptyEnergy = 0.01f;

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
    if (!theScalingBar || MaxEnergy <= 0.0f) return;
    theScalingBar->transform()->localScale = {currentEnergy / MaxEnergy, 1.0f, 1.0f};
}

}  // namespace game
