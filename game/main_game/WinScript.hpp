#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include "game/Typewriter.hpp"
#include "game/main_game/PressGuard.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class AudioHandlerScript;

// The win popup (TheGame.WinCanvas): types the win message letter by letter with the typewriter tick
// (a tap on the message shows the rest at once), then keeps the label flickering for as long as the
// popup exists; a quieter line under it sums the
// battle up. Its buttons ignore presses for the popup's first moments, so a tap meant for the board does
// not press them, and the back key presses its way to the level selection.
class WinScript : public engine::Component {
public:
    // How long after the popup appears its buttons start to answer.
    static constexpr float kPressGuardSeconds = PressGuard::kSeconds;

    engine::Ref<engine::Text> WinText;
    engine::Ref<engine::Text> SummaryText;
    // Set by the scene: the popup's buttons, and the one the back key presses.
    std::vector<engine::Ref<engine::Button>> Buttons;
    engine::Ref<engine::Button> BackButton;
    std::string winString;
    int charIndex = 0;
    engine::Ref<AudioHandlerScript> ah;

    void Start() override;
    // The popup appears: its buttons stop answering for a moment.
    void OnEnable() override;
    // Lets the buttons answer once the moment is over; answers the back key; a press on the message while
    // it types shows it whole.
    void Update() override;
    // Starts typing a new message.
    void UpdateWinText(const std::string& text);
    // Puts the summary under the message.
    void SetSummary(const std::string& text);
    // Whether a message has been given and every letter of it is on the label.
    bool MessageTyped() const { return !winString.empty() && charIndex >= int(winString.size()); }
    // Writes every character whose wait has run out, then flickers; runs for the popup's whole life.
    engine::Routine winTextUpdate();

private:
    void showTyped();

    Typewriter typewriter_;

    PressGuard guard_;
};

}  // namespace game
