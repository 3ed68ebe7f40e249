#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class PDOScript;
class RewardedAdScript;

// The game-over screen (TheGame.GameOverCanvas): offers the rewarded rebirth while an advertisement is
// ready, and three ways out of the battle; the back key presses the way to the level selection.
class GameOverScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> RewardButton;
    // Set by the scene: the button the back key presses.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<game::RewardedAdScript> RewardedAdScript;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerData;

    void Start() override;
    // Shows the reward button exactly when an advertisement can be shown at this moment.
    void OnEnable() override;
    // Answers the back key.
    void Update() override;
    void LoadLevelSelection();
    void Retry();
    void LoadMainMenu();
};

}  // namespace game
