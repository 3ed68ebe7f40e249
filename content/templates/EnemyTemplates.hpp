#pragma once

namespace engine {
class Engine;
}

namespace content {

// The fleet's resource templates: "Enemies/Fighter1" to "Enemies/Fighter10", "Enemies/Boss1",
// "Enemies/Boss2" and the explosion "Enemies/Explosions/EnemyExplosion".
void RegisterEnemyTemplates(engine::Engine& engine);

}  // namespace content
