#pragma once

#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {
class Button;
}

namespace game {

// Keeps the buttons of a screen that appears over the battle (the win popup, the game-over screen) from
// answering for its first kSeconds, so a tap meant for the board as the screen comes up presses
// nothing. The screen calls Arm when it appears and Update once a frame; its back key asks answers().
class PressGuard {
public:
    // How long after the screen appears its buttons start to answer, in game time: nothing pauses the end
    // of a round, so game time runs with the clock, and a stalled frame (whose step the engine caps) only
    // makes the wait longer.
    static constexpr float kSeconds = 0.6f;

    // The screen appears: its buttons stop answering.
    void Arm(const std::vector<engine::Ref<engine::Button>>& buttons);
    // Lets the buttons answer once the moment is over.
    void Update(const std::vector<engine::Ref<engine::Button>>& buttons);
    // Whether the moment is over.
    bool answers() const { return answers_; }

private:
    void set(const std::vector<engine::Ref<engine::Button>>& buttons, bool answer);

    float shownAt_ = 0.0f;
    bool answers_ = false;
};

}  // namespace game
