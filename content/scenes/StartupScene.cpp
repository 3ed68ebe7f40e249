#include "content/scenes/StartupScene.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"

#include "game/Names.hpp"
#include "game/ads/InitiializeAdMob.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/InitialScript.hpp"

#include "content/Content.hpp"
#include "content/sounds/SoundLoader.hpp"

namespace content {

namespace {

void MakeSource(engine::GameObject* parent, const char* name, float volume, bool loop, bool playOnAwake) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->volume = volume;
    source->loop = loop;
    source->playOnAwake = playOnAwake;
}

// "AudioHandler" with its three sources; the loader fills in the clips once they are synthesised.
engine::GameObject* MakeAudioHandler() {
    engine::GameObject* handlerObject = engine::GameObject::Create(game::names::kAudioHandler);
    // The menu music plays from the start, silent; the main menu fades it in.
    MakeSource(handlerObject, game::names::kSpaceTheme, 0.0f, true, true);
    MakeSource(handlerObject, game::names::kGameTheme, 0.0f, true, false);
    MakeSource(handlerObject, game::names::kSfx, 1.0f, false, false);
    handlerObject->AddComponent<game::AudioHandlerScript>();
    handlerObject->AddComponent<SoundLoader>();
    return handlerObject;
}

void BuildStartup() {
    // A camera so the very first frame already shows the stars.
    engine::GameObject* cameraObject = engine::GameObject::Create(game::names::kMainCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1.0f};

    MakeAudioHandler();
    engine::GameObject::Create("InitiializeAdMob")->AddComponent<game::InitiializeAdMob>();
    engine::GameObject::Create("InitialScript")->AddComponent<game::InitialScript>();
}

void BuildPrelude(engine::Engine& engine) {
    engine.Build([] {
        MakeAudioHandler()->DontDestroyOnLoad();
        // Kept too, so that it runs in the first frame of the scene that follows.
        engine::GameObject* ads = engine::GameObject::Create("InitiializeAdMob");
        ads->AddComponent<game::InitiializeAdMob>();
        ads->DontDestroyOnLoad();
        return ads;
    });
}

}  // namespace

void RegisterStartupScene(engine::Engine& engine) { engine.RegisterScene(kStartScene, BuildStartup); }

bool OpenFirstScene(engine::Engine& engine, const std::string& scene) {
    if (scene != kStartScene && engine.HasScene(scene)) BuildPrelude(engine);
    return engine.LoadSceneNow(scene);
}

}  // namespace content
