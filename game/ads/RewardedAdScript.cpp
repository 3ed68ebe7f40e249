#include "game/ads/RewardedAdScript.hpp"

namespace game {

void RewardedAdScript::Start() {}
void RewardedAdScript::Update() {}
void RewardedAdScript::LoadRewardedAd() {}
bool RewardedAdScript::IsRewardedAdAvailable() const { return {}; }
void RewardedAdScript::ShowRewardedAd() {}

}  // namespace game
