#pragma once

namespace engine {
class Engine;
}

namespace content {

// How far a fighter's and a boss's hull reach from their centres in the battle, in world units.
inline constexpr float kFighterHullRadius = 17.0f;
inline constexpr float kBossHullRadius = 31.0f;

// The fleet's resource templates: "Enemies/Fighter1" to "Enemies/Fighter10", "Enemies/Boss1",
// "Enemies/Boss2" and the explosion "Enemies/Explosions/EnemyExplosion".
void RegisterEnemyTemplates(engine::Engine& engine);

}  // namespace content
