#include "game/main_game/WinScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"

namespace game {

namespace {

// The flicker of the label's opacity.
constexpr float kFlickerMin = 0.8f;
constexpr float kFlickerMax = 0.99f;

}  // namespace

void WinScript::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
}

void WinScript::OnEnable() { guard_.Arm(Buttons); }

void WinScript::Update() {
    guard_.Update(Buttons);
    if (!MessageTyped() && !winString.empty() && WinText &&
        Typewriter::PressedOn({engine::RectTransform::Of(WinText->gameObject())})) {
        charIndex = int(winString.size());
        showTyped();
    }
    if (guard_.answers() && BackButton && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        BackButton->Invoke();
}

void WinScript::SetSummary(const std::string& text) {
    if (SummaryText) SummaryText->text = text;
}

void WinScript::UpdateWinText(const std::string& text) {
    winString = text;
    charIndex = 0;
    // One typing chain at a time: a new message replaces the one being typed.
    StopAllRoutines();
    typewriter_.WaitFromNow();
    StartRoutine(winTextUpdate());
}

void WinScript::showTyped() {
    if (WinText) WinText->text = winString.substr(0, size_t(charIndex));
}

engine::Routine WinScript::winTextUpdate() {
    co_await engine::WaitSeconds{typewriter_.SecondsToNext()};
    // Each character comes with its own flicker draw, as when a frame wrote one at most; a long frame
    // writes all that are due and ticks once.
    const int length = int(winString.size());
    const bool typing = charIndex < length;
    bool again = false;
    do {
        if (charIndex < length) ++charIndex;
        if (WinText) WinText->color.a = engine::Random::Range(kFlickerMin, kFlickerMax);
        again = typewriter_.Advance(charIndex < length);
    } while (again);
    if (typing) {
        showTyped();
        if (ah) ah->playWriter();
    }
    StartRoutine(winTextUpdate());
}

}  // namespace game
