/*
 * Hands one engine to the registration function of each scene and template group in turn, and
 * separately starts the sound synthesis, which takes no engine and so isn't tied to any one of
 * them.
 */
#include "content/Content.hpp"

#include "engine/core/Engine.hpp"

#include "content/scenes/AppIconScene.hpp"
#include "content/scenes/GameScene.hpp"
#include "content/scenes/LevelSelectionScene.hpp"
#include "content/scenes/MainMenuScene.hpp"
#include "content/scenes/ModelGalleryScene.hpp"
#include "content/scenes/RenderTestScene.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/scenes/UpgradeScene.hpp"
#include "content/sounds/SoundLoader.hpp"
#include "content/templates/EnemyTemplates.hpp"
#include "content/templates/PopupTemplates.hpp"
#include "content/templates/PreviewTemplates.hpp"
#include "content/templates/TileTemplates.hpp"
#include "content/templates/WeaponTemplates.hpp"

namespace content {

void StartPreparingAssets() { StartSoundSynthesis(); }

// Registration belongs to the engine passed in, so each new Engine needs its own call, made before
// its first scene is opened, because scenes are looked up by name. A new scene or template group
// needs its register call added here, or engines set up through this function won't know it.
void RegisterAll(engine::Engine& engine) {
    RegisterStartupScene(engine);
    RegisterMainMenuScene(engine);
    RegisterGameScene(engine);
    RegisterLevelSelectionScenes(engine);
    RegisterTileTemplates(engine);
    RegisterWeaponTemplates(engine);
    RegisterEnemyTemplates(engine);
    RegisterPreviewTemplates(engine);
    RegisterUpgradeScene(engine);
    RegisterPopupTemplates(engine);
    RegisterRenderTestScene(engine);
    RegisterModelGalleryScene(engine);
    RegisterAppIconScenes(engine);
}

}  // namespace content
