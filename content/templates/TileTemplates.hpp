#pragma once

namespace engine {
class Engine;
}

namespace content {

// The board's resource templates: the five plain tiles, the two special tiles, the eight slot tiles
// ("PlayerShip/Grid/Items/Tile" + weapon + "Slot1" or "Slot2") and the background quad
// "PlayerShip/Grid/BgQuad".
void RegisterTileTemplates(engine::Engine& engine);

}  // namespace content
