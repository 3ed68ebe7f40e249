#pragma once

namespace engine {
class Engine;
}

namespace content {

// The scene the game opens in.
inline constexpr const char* kStartScene = "startup";

// Registers every scene and template of the game with the engine.
void RegisterAll(engine::Engine& engine);

}  // namespace content
