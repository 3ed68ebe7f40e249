#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Text;
}

namespace game {

class AudioHandlerScript;

// The win popup (TheGame.WinCanvas): types the win message letter by letter with the typewriter tick,
// then keeps the label flickering for as long as the popup exists.
class WinScript : public engine::Component {
public:
    engine::Ref<engine::Text> WinText;
    std::string winString;
    int charIndex = 0;
    engine::Ref<AudioHandlerScript> ah;

    void Start() override;
    // Starts typing a new message.
    void UpdateWinText(const std::string& text);
    // Whether a message has been given and every letter of it is on the label.
    bool MessageTyped() const { return !winString.empty() && charIndex >= int(winString.size()); }
    engine::Routine winTextUpdate();
};

}  // namespace game
