#pragma once

namespace engine {
class Engine;
}

namespace content {

// The scene the game opens in.
inline constexpr const char* kStartScene = "startup";

// The rewarded ad unit the battle's RewardedAdScript loads from; a build setting
// (STARBOARD_REWARDED_AD_UNIT), a test unit unless the build names another.
inline constexpr const char* kRewardedAdUnitId = STARBOARD_REWARDED_AD_UNIT;

// Registers every scene and template of the game with the engine.
void RegisterAll(engine::Engine& engine);

// Starts making the assets that take a while (the synthesised sounds) on a worker. Only a run that will
// play sound calls it; the scenes never wait for it and take the sounds over as they are done.
void StartPreparingAssets();

}  // namespace content
