#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class RewardedAd;
}

namespace game {

class TheGame;

// Keeps one rewarded advertisement loaded in the battle, shows it when the game-over screen's reward
// button asks, and turns an earned reward into one TheGame.Rebirth on the next frame. The advertising
// service's callbacks only store what they hear; the rebirth and the next load run in Update.
class RewardedAdScript : public engine::Component {
public:
    explicit RewardedAdScript(std::string adUnitId = {}) : _adUnitId(std::move(adUnitId)) {}

    std::string _adUnitId;
    engine::Ref<TheGame> theGame;
    // The advertisement loaded and not yet used.
    std::shared_ptr<engine::RewardedAd> _rewardedAd;
    bool gotReward = false;

    void Start() override;
    // Hands an earned reward to the battle.
    void Update() override;

    // Replaces the held advertisement with a newly requested one.
    void LoadRewardedAd();
    // An advertisement is held and can be shown.
    bool IsRewardedAdAvailable() const;
    // Shows the held advertisement when it can be shown.
    void ShowRewardedAd();
};

}  // namespace game
