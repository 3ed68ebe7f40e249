#pragma once

namespace engine {
class Engine;
}

namespace content {

// "levelselectionworld1" to "levelselectionworld3": one world's level selection each, the same screen
// under that world's own sky, sun, planets and dust; and "levelselection" (the battle's back key), the
// same screen built for the profile's current world.
void RegisterLevelSelectionScenes(engine::Engine& engine);

}  // namespace content
