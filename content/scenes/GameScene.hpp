#pragma once

namespace engine {
class Engine;
}

namespace content {

// The battle, "gamescene": the camera with the battle controller and the board, the player's ship with its
// lasers, slots, health and plate, the fleet, the HUD, the three worlds' scenery, the win popup, the
// game-over screen and the rewarded advertisement.
void RegisterGameScene(engine::Engine& engine);

}  // namespace content
