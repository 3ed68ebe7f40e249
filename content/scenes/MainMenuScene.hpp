#pragma once

namespace engine {
class Engine;
}

namespace content {

// "mainmenu": the logo, the main buttons, the statistics popup and the world scroller.
void RegisterMainMenuScene(engine::Engine& engine);

}  // namespace content
