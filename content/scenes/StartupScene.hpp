#pragma once

#include <future>

#include "content/sounds/GameSounds.hpp"

namespace engine {
class Engine;
}

namespace content {

// The game's clips, synthesised once per run on a worker that the first call starts; every engine of the
// process shares them.
std::shared_future<GameSounds>& SoundsInTheMaking();

// The start-up scene: InitialScript and the long-lived "AudioHandler" with its music and effects sources.
void RegisterStartupScene(engine::Engine& engine);

}  // namespace content
