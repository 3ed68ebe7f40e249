#include "game/main_game/PauseScript.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/PlayerDevice.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object && object->activeSelf() != visible) object->SetActive(visible);
}

}  // namespace

void PauseScript::Awake() {
    engine::Engine::Current().ApplicationEvents.Add(this, &PauseScript::onApplicationEvent);
}

void PauseScript::Start() {
    Show(PausePanel, false);
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
}

void PauseScript::Update() {
    // A phone turned sideways gets a card asking for it upright over the battle: the round waits under it,
    // and the panel is there when the phone comes back.
    if (engine::Engine::Current().portraitAsked()) Pause();
    // The back key is read here, not by the battle, whose own update stands still while paused: one
    // stray press only pauses, a second one leaves.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (PausePanel && PausePanel->activeSelf()) {
            OpenMainMenu();
            return;
        }
        Pause();
    }
    Show(PauseButton, CanPause() && !engine::Engine::Current().paused());
}

void PauseScript::OnDestroy() {
    // Pairs with Awake: a handler left registered would let a later event call into a destroyed
    // component.
    engine::Engine::Current().ApplicationEvents.Remove(this, &PauseScript::onApplicationEvent);
}

bool PauseScript::CanPause() const { return theGame && !theGame->roundWon() && !theGame->roundLost(); }

void PauseScript::onApplicationEvent(engine::ApplicationEvent event) {
    if (event == engine::ApplicationEvent::FocusLost ||
        event == engine::ApplicationEvent::EnteringBackground) {
        Pause();
    }
}

void PauseScript::Pause() {
    engine::Engine& engine = engine::Engine::Current();
    if (!CanPause() || engine.paused()) return;
    engine::Log("Battle paused");
    playClick();
    engine.SetPaused(true);
    engine.device().KeepScreenOn(false);
    Show(PausePanel, true);
    Show(PauseButton, false);
    theGame->ShowHud(false);
}

void PauseScript::Resume() {
    playClick();
    engine::Engine::Current().SetPaused(false);
    engine::Engine::Current().device().KeepScreenOn(CanPause());
    Show(PausePanel, false);
    Show(PauseButton, CanPause());
    if (theGame) theGame->ShowHud(true);
}

void PauseScript::OpenMainMenu() {
    playClick();
    // As a defeat saves: what the battle earned stays, the level is still to be won.
    if (theGame && theGame->playerData) theGame->playerData->SaveData();
    // The flag belongs to the engine rather than the scene, so left set it would carry over into
    // the main menu.
    engine::Engine::Current().SetPaused(false);
    engine::SceneManager::LoadScene("mainmenu");
}

void PauseScript::playClick() {
    if (ah) ah->playClick();
}

}  // namespace game
