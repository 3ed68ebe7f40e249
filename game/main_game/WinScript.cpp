#include "game/main_game/WinScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"

namespace game {

namespace {

// Wait between two typed characters, and the flicker of the label's opacity.
constexpr float kTypeWaitMin = 0.001f;
constexpr float kTypeWaitMax = 0.03f;
constexpr float kFlickerMin = 0.8f;
constexpr float kFlickerMax = 0.99f;

}  // namespace

void WinScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
}

void WinScript::UpdateWinText(const std::string& text) {
    winString = text;
    charIndex = 0;
    // One typing chain at a time: a new message replaces the one being typed.
    StopAllRoutines();
    StartRoutine(winTextUpdate());
}

engine::Routine WinScript::winTextUpdate() {
    co_await engine::WaitSeconds{engine::Random::Range(kTypeWaitMin, kTypeWaitMax)};
    if (charIndex < int(winString.size())) {
        ++charIndex;
        if (WinText) WinText->text = winString.substr(0, size_t(charIndex));
        if (ah) ah->playWriter();
    }
    if (WinText) WinText->color.a = engine::Random::Range(kFlickerMin, kFlickerMax);
    StartRoutine(winTextUpdate());
}

}  // namespace game
