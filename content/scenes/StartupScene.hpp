#pragma once

namespace engine {
class Engine;
}

namespace content {

// The start-up scene: InitialScript and the long-lived "AudioHandler" with its music and effects sources.
void RegisterStartupScene(engine::Engine& engine);

}  // namespace content
