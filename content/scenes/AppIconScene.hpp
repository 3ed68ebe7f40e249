#pragma once

namespace engine {
class Engine;
}

namespace content {

// "appicon": the game's icon, the player's ship climbing to the upper right over the nebula sky, framed
// so that the centre square of a portrait window holds it with a small margin. "appiconmaskable" is the
// same picture with the ship drawn smaller, inside the central 80 % that a launcher's mask always keeps,
// and the sky to the edges. tools/icons renders both into PNGs.
void RegisterAppIconScenes(engine::Engine& engine);

}  // namespace content
