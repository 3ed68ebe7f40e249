#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/main_game/PressGuard.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class PDOScript;
class RewardedAdScript;

// The game-over screen (TheGame.GameOverCanvas): offers the rewarded rebirth while an advertisement is
// ready, and three ways out of the battle; the back key presses the way to the level selection. Its
// buttons (every button under it) ignore presses for the screen's first moments, as the win popup's do.
class GameOverScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> RewardButton;
    // Set by the scene: the button the back key presses.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<game::RewardedAdScript> RewardedAdScript;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerData;

    void Start() override;
    // Shows the reward button exactly when an advertisement can be shown at this moment; the buttons stop
    // answering for a moment.
    void OnEnable() override;
    // Lets the buttons answer once the moment is over; answers the back key.
    void Update() override;
    // Whether the buttons answer presses yet.
    bool ButtonsAnswer() const { return guard_.answers(); }
    void LoadLevelSelection();
    void Retry();
    void LoadMainMenu();

private:
    std::vector<engine::Ref<engine::Button>> buttons_;
    PressGuard guard_;
};

}  // namespace game
