#include "content/scenes/StartupScene.hpp"

#include <memory>
#include <future>

#include "content/Content.hpp"
#include "content/sounds/GameSounds.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/InitialScript.hpp"

namespace content {

namespace {

const GameSounds& Sounds() { return SoundsInTheMaking().get(); }

engine::AudioSource* MakeSource(engine::GameObject* parent, const char* name,
                                std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool playOnAwake) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    return source;
}

void BuildStartup() {
    // A camera so the very first frame already shows the stars.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->drawStarfield = true;
    camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1.0f};

    const GameSounds& s = Sounds();
    engine::GameObject* handlerObject = engine::GameObject::Create("AudioHandler");
    // The menu music plays from the start, silent; the main menu fades it in.
    MakeSource(handlerObject, "SpaceTheme", s.spaceTheme, 0.0f, true, true);
    MakeSource(handlerObject, "GameTheme", s.gameTheme, 0.0f, true, false);
    MakeSource(handlerObject, "Sfx", nullptr, 1.0f, false, false);
    auto* handler = handlerObject->AddComponent<game::AudioHandlerScript>();
    handler->LASER = s.laser;
    handler->ENEMY_LASER = s.enemyLaser;
    handler->BUTTON = s.button;
    handler->LOCKED_BUTTON = s.lockedButton;
    handler->WRITER = s.writer;
    handler->SFX = s.sfx;
    handler->EXPLOSION = s.explosion;
    handler->THUMP = s.thump;
    handler->BEAM = s.beam;
    handler->MISSILE = s.missile;
    handler->TURRET = s.turret;

    engine::GameObject::Create("InitialScript")->AddComponent<game::InitialScript>();
}

}  // namespace

std::shared_future<GameSounds>& SoundsInTheMaking() {
    static std::shared_future<GameSounds> sounds = std::async(std::launch::async, [] { return MakeGameSounds(); });
    return sounds;
}

void RegisterStartupScene(engine::Engine& engine) { engine.RegisterScene(kStartScene, BuildStartup); }

}  // namespace content
