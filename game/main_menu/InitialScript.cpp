/*
 * Prepares analytics and the audio handler in the start-up scene, then hands over to the main
 * menu, which finds that handler by name.
 */
#include "game/main_menu/InitialScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Analytics.hpp"

#include "game/Names.hpp"

namespace game {

void InitialScript::Start() {
    engine::AnalyticsService& analytics = engine::Engine::Current().analytics();
    analytics.Initialize();
    analytics.StartDataCollection();
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        // Has to precede the load below, which would otherwise destroy the handler along with this
        // scene.
        handler->DontDestroyOnLoad();
    } else {
        // Not fatal: the menu null-checks the handler and falls back to the stored sound settings.
        engine::LogWarning("No \"AudioHandler\" in the start-up scene; the game will be silent");
    }
    engine::SceneManager::LoadScene("mainmenu");
}

}  // namespace game
