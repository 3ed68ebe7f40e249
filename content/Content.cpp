#include "content/Content.hpp"

#include "content/scenes/MainMenuScene.hpp"
#include "content/scenes/RenderTestScene.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/sounds/SoundLoader.hpp"
#include "engine/core/Engine.hpp"

namespace content {

void StartPreparingAssets() { StartSoundSynthesis(); }

void RegisterAll(engine::Engine& engine) {
    RegisterStartupScene(engine);
    RegisterMainMenuScene(engine);
    RegisterRenderTestScene(engine);
}

}  // namespace content
