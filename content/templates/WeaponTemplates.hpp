#pragma once

namespace engine {
class Engine;
}

namespace content {

// The five slot weapons, "PlayerShip/Weapons/Missile", "Railgun", "OrangeBeam", "Plasma" and "Turret".
void RegisterWeaponTemplates(engine::Engine& engine);

}  // namespace content
