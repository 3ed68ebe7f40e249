#pragma once

namespace engine {
class Engine;
}

namespace content {

// The scene the game opens in.
inline constexpr const char* kStartScene = "startup";

// Registers every scene and template of the game with the engine.
void RegisterAll(engine::Engine& engine);

// Starts making the assets that take a while (the synthesised sounds) on a worker, so a window can open
// meanwhile. Optional: the scenes make them on first use.
void StartPreparingAssets();

}  // namespace content
