#pragma once

namespace engine {
class Engine;
}

namespace content {

// "modelgallery": the battle's models side by side, for looking at them. The board's plate lies where
// the battle puts it (under "PlayerShip", tilted flat, scale 0.4) with every tile look in its cells:
// the top three rows at rest (repair, laser, money, special A, special B, then the four slot 1 and the
// four slot 2 weapons), the lower three a spinning mix with a selected tile's glow and two lit
// background quads. Above the board float the five weapon models and the enemy bolt, the six beam and
// tracer lines, and a burst of explosion particles.
void RegisterModelGalleryScene(engine::Engine& engine);

}  // namespace content
