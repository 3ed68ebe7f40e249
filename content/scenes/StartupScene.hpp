#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

// The start-up scene: the long-lived "AudioHandler" with its music and effects sources (their clips come
// from the synthesiser when it is done), InitiializeAdMob, and InitialScript, which keeps the handler
// alive and opens the main menu.
void RegisterStartupScene(engine::Engine& engine);

// Opens the first scene of a run. The start-up scene opens as it is; any other scene opens after the
// start-up scene's prelude, what it would have left behind: the "AudioHandler" kept alive and the
// advertising service started, so a battle opened directly has its music, sounds and advertisements.
// False (with a log line) for an unknown scene.
bool OpenFirstScene(engine::Engine& engine, const std::string& scene);

}  // namespace content
