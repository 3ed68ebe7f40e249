#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class PDOScript;
class RewardedAdScript;

// The game-over screen (TheGame.GameOverCanvas): offers the rewarded rebirth while an advertisement is
// ready, and three ways out of the battle.
class GameOverScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> RewardButton;
    engine::Ref<game::RewardedAdScript> RewardedAdScript;
    engine::Ref<engine::GameObject> PDO;
    engine::Ref<PDOScript> playerData;

    void Start() override;
    // Shows the reward button exactly when an advertisement can be shown at this moment.
    void OnEnable() override;
    void LoadLevelSelection();
    void Retry();
    void LoadMainMenu();
};

}  // namespace game
