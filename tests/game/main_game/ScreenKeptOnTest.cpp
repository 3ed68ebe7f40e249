// The battle asks the device to keep the screen on while the player fights, and lets it dim once the
// battle is paused, won, lost or left.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PrefsStore.hpp"

#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"

#include "tests/support/Battle.hpp"

using namespace testing_support;

TEST(ScreenKeptOn, OnWhileTheBattleRunsOffOncePausedWonLostOrLeft) {
    engine::EngineOptions options;
    options.seed = 1;
    options.analytics = false;
    options.settings = {{"level", "1"}, {"ads", "off"}};
    engine::Engine battle(options);
    auto device = std::make_shared<engine::DesktopDevice>(battle.prefs().path());
    battle.SetDevice(device);
    ASSERT_TRUE(OpenBattle(battle));
    ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
    game::TheGame* game = Battle();
    auto* pause = engine::GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    EXPECT_TRUE(device->screenKeptOn()) << "in battle";

    pause->Pause();
    EXPECT_FALSE(device->screenKeptOn()) << "paused";
    pause->Resume();
    EXPECT_TRUE(device->screenKeptOn()) << "resumed";

    game->Died();
    EXPECT_FALSE(device->screenKeptOn()) << "game over";
    game->Rebirth();
    EXPECT_TRUE(device->screenKeptOn()) << "reborn";

    game->WonRound();
    EXPECT_FALSE(device->screenKeptOn()) << "won";

    game->Rebirth();  // refused after a win: the screen stays free to dim
    EXPECT_FALSE(device->screenKeptOn());

    device->KeepScreenOn(true);
    battle.LoadSceneNow("mainmenu");
    EXPECT_FALSE(device->screenKeptOn()) << "left for the main menu";
}
