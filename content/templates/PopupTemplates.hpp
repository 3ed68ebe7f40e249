#pragma once

namespace engine {
class Engine;
}

namespace content {

// The upgrade screen's popup: "UpgradeScreen/WeaponInfoPopup", the weapon info beside a weapon slot.
void RegisterPopupTemplates(engine::Engine& engine);

}  // namespace content
