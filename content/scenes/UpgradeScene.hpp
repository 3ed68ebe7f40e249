#pragma once

namespace engine {
class Engine;
}

namespace content {

// "upgradescreen": the player's ship flying in, the upgrade rows, the two weapon slots with their weapons
// and targets, the play button and the way back to the level selection.
void RegisterUpgradeScene(engine::Engine& engine);

}  // namespace content
