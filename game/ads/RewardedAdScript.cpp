/*
 * Runs a load, show, reward, reload cycle for one rewarded advertisement. Start requests the
 * first; the load callback fills _rewardedAd, which ShowRewardedAd hands to the service. The
 * reward callback only raises gotReward, and the next Update spends it on a rebirth and requests a
 * replacement.
 */
#include "game/ads/RewardedAdScript.hpp"

#include <optional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Ads.hpp"

#include "game/main_game/TheGame.hpp"

namespace game {

void RewardedAdScript::Start() { LoadRewardedAd(); }

void RewardedAdScript::Update() {
    if (!gotReward) return;
    engine::Log("GOT REWARD");
    // Without a battle the reward is still spent: the flag clears and the next advertisement
    // loads.
    if (theGame) theGame->Rebirth();
    // The watched advertisement is used up; it is dropped, not destroyed.
    _rewardedAd.reset();
    // Cleared so that one reward gives one rebirth, not one every frame.
    gotReward = false;
    LoadRewardedAd();
}

void RewardedAdScript::LoadRewardedAd() {
    engine::AdsService& ads = engine::Engine::Current().ads();
    if (_rewardedAd) {
        // Needs the object, so it comes before the reset; after a reward the pointer is already
        // empty and this is skipped.
        ads.Destroy(*_rewardedAd);
        _rewardedAd.reset();
    }
    engine::AdRequest request = ads.BuildRequest();
    // The answer may come after the battle has been left; it is only kept while this component exists.
    engine::Ref<RewardedAdScript> self(this);
    ads.LoadRewardedAd(_adUnitId, request,
                       [self](std::shared_ptr<engine::RewardedAd> ad, std::optional<engine::AdError> error) {
                           engine::AdsService& service = engine::Engine::Current().ads();
                           // Either sign counts as failure; _rewardedAd then stays empty, so
                           // IsRewardedAdAvailable answers false.
                           if (!ad || error) {
                               engine::Log("Rewarded ad failed to load an ad with error : {}",
                                           error ? service.Describe(*error) : "");
                               return;
                           }
                           engine::Log("Rewarded ad loaded with response : {}",
                                       service.DescribeResponseInfo(*ad));
                           if (self) self->_rewardedAd = std::move(ad);
                       });
}

bool RewardedAdScript::IsRewardedAdAvailable() const {
    // The null test must come first, as CanShowAd takes the dereferenced pointer.
    return _rewardedAd && engine::Engine::Current().ads().CanShowAd(*_rewardedAd);
}

void RewardedAdScript::ShowRewardedAd() {
    if (!IsRewardedAdAvailable()) return;
    engine::Ref<RewardedAdScript> self(this);
    engine::Engine::Current().ads().Show(_rewardedAd, [self](const engine::AdReward& reward) {
        engine::Log("Reward {} Amount {}", reward.type, reward.amount);
        if (self) self->gotReward = true;
    });
}

}  // namespace game
