#pragma once

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include "game/grid/MoveFinder.hpp"

namespace engine {
class GameObject;
}

namespace game {

class TheGame;

// The ship plays itself (--autoplay): a demo mode for players, and the driver of the scenario tests and
// the battle benchmark. Whenever the battle's input is open it makes the move that clears the most tiles
// (ties towards laser and slot tiles while enemies live, towards repair tiles when the hull is low),
// touches a waiting special tile, and presses the reset button when no swap makes a run. On the win popup
// it presses continue once, READ_SECONDS after the whole message has been typed; on the game-over screen
// it takes the rewarded continue when offered and otherwise presses retry once. Every press is a click
// fed into the engine's input at the screen point of the tile or button, so the ray casts, the selection
// and the buttons run as for a player.
class AutoPlayer : public engine::Component {
public:
    // Names of the outcome screens' buttons it presses.
    static constexpr const char* kContinueButton = "ContinueButton";
    static constexpr const char* kRetryButton = "RetryButton";
    // Pause between two decisions, and between the two clicks of a swap.
    float THINK_SECONDS = 0.25f;
    float CLICK_SECONDS = 0.05f;
    // How long the typed win message stays on screen before continue is pressed.
    float READ_SECONDS = 1.0f;

    void Start() override;

    // The move it would make on that board.
    static std::optional<BoardMove> ChooseMove(const BoardKinds& kinds, bool enemiesLeft, bool hullLow);

private:
    engine::Routine play();
    // A click at the screen point of a world position (through the battle camera) or of a UI element.
    void clickWorld(const engine::GameObject* object);
    void clickUi(const engine::GameObject* object);
    engine::GameObject* waitingSpecialTile() const;

    engine::Ref<TheGame> game_;
    bool pressedContinue_ = false;
    bool pressedRetry_ = false;
    bool waitingForReward_ = false;
};

}  // namespace game
