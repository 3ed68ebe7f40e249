/*
 * Turns a screen's buttons off when armed and on again once kSeconds of game time have passed.
 */
#include "game/main_game/PressGuard.hpp"

#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"

namespace game {

void PressGuard::Arm(const std::vector<engine::Ref<engine::Button>>& buttons) {
    shownAt_ = engine::Time::time();
    set(buttons, false);
}

void PressGuard::Update(const std::vector<engine::Ref<engine::Button>>& buttons) {
    set(buttons, engine::Time::time() - shownAt_ >= kSeconds);
}

// Writes to every button on each call, so an interactable set elsewhere lasts only until the next
// Update.
void PressGuard::set(const std::vector<engine::Ref<engine::Button>>& buttons, bool answer) {
    answers_ = answer;
    for (const engine::Ref<engine::Button>& button : buttons) {
        if (button) button->interactable = answer;
    }
}

}  // namespace game
