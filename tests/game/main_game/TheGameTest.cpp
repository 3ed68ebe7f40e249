// The battle controller's end of the round on the real battle scene: a win stands whichever comes first
// (a reward that lands after it too), and the defeat camera keeps its turn when no enemy is left to face.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/level_selection/LevelsDOScript.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

#include "content/scenes/BattleStage.hpp"

#include "tests/support/Battle.hpp"

using namespace testing_support;

namespace {

class TheGameOutcome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game = Battle();
        ASSERT_NE(game, nullptr);
        startLevel = game->playerData->CURRENT_LEVEL;
    }

    // The hull breaks, as the key "q" breaks it.
    void BreakTheHull() {
        auto* bar = engine::GameObject::Find("PlayerHealthBar")->GetComponent<game::HealthBarScript>();
        bar->DecreaseHealth(bar->currentHealth);
    }

    engine::Engine engine{BattleOptions(BattleLaunch(1))};
    game::TheGame* game = nullptr;
    int startLevel = 0;
};

}  // namespace

TEST_F(TheGameOutcome, FireLandingAfterTheWinStartsNoDefeat) {
    game->WonRound();
    const float health = game->playerScript->GetHealth();
    game->PlayerGotHit(health + 50.0f, false);
    game->PlayerGotHit(health + 50.0f, true);
    engine.RunFor(4.0);
    EXPECT_FLOAT_EQ(game->playerScript->GetHealth(), health);
    EXPECT_FALSE(Shown(game->GameOverCanvas));
    EXPECT_TRUE(Shown(game->WinCanvas));
    EXPECT_EQ(game->playerData->CURRENT_LEVEL, startLevel + 1);
    EXPECT_TRUE(game->dontReact) << "the input stays locked once the round is won";
}

TEST_F(TheGameOutcome, AWinDuringTheDefeatReplacesTheGameOverScreen) {
    // Both moments a boss's last explosion can come: while the hull is breaking, and after the game-over
    // screen has appeared.
    for (double afterDeath : {1.0, 3.5}) {
        SCOPED_TRACE(afterDeath);
        engine::Engine battle{BattleOptions(BattleLaunch(1))};
        ASSERT_TRUE(OpenBattle(battle));
        ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
        game::TheGame* g = Battle();
        const int level = g->playerData->CURRENT_LEVEL;
        auto* bar = engine::GameObject::Find("PlayerHealthBar")->GetComponent<game::HealthBarScript>();
        bar->DecreaseHealth(bar->currentHealth);
        battle.RunFor(afterDeath);
        EXPECT_EQ(Shown(g->GameOverCanvas), afterDeath > 3.0);
        g->WonRound();
        battle.RunFor(4.0);
        EXPECT_FALSE(Shown(g->GameOverCanvas));
        EXPECT_TRUE(Shown(g->WinCanvas));
        EXPECT_FALSE(g->cameraToLosePosition);
        EXPECT_EQ(g->playerData->CURRENT_LEVEL, level + 1);
    }
}

TEST_F(TheGameOutcome, WithNoEnemyLeftTheDefeatCameraKeepsItsTurn) {
    // A bolt still under way broke the hull after the last fighter had gone.
    game->enemiesScript->enemyFighters.clear();
    const glm::quat home = game->transform()->rotation();
    const glm::vec3 start = game->transform()->position();
    BreakTheHull();
    ASSERT_TRUE(RunUntil(
        engine, [&] { return Shown(game->GameOverCanvas); }, 4.0));
    engine.RunFor(1.0);
    EXPECT_GT(glm::distance(game->transform()->position(), start), 1.0f) << "the camera still pulls back";
    EXPECT_LT(engine::AngleBetween(game->transform()->rotation(), home), 1e-4f);
}

TEST(TheGameReward, ARewardThatMeetsTheWinKeepsTheWin) {
    // The boss is hit, the hull breaks before its explosions end, and the player watches the advertisement
    // that the game-over screen offers. The boss's last explosion ends while it plays (the reward comes
    // after the win), or just after it, while the camera is still on its way back for the rebirth.
    for (bool winDuringRebirth : {false, true}) {
        SCOPED_TRACE(winDuringRebirth ? "win during the rebirth" : "reward after the win");
        engine::LogCapture log;
        engine::Engine engine{BattleOptions(BattleLaunch(10))};
        auto ads = std::make_shared<engine::ScriptedAds>();
        engine.SetAds(ads);
        content::RegisterAll(engine);
        ASSERT_TRUE(content::OpenFirstScene(engine, "gamescene"));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        ASSERT_TRUE(ads->CompleteLoad());
        game::TheGame* game = Battle();
        ASSERT_TRUE(game->enemiesScript->BossLevel());
        const int level = game->playerData->CURRENT_LEVEL;

        auto* boss = game->enemiesScript->enemyFighters.at(0)->GetComponent<game::EnemyFighterShip>();
        boss->GotHit(1e6f);
        engine.RunFrames(2);
        auto* bar = engine::GameObject::Find("PlayerHealthBar")->GetComponent<game::HealthBarScript>();
        bar->DecreaseHealth(bar->currentHealth);
        ASSERT_TRUE(RunUntil(
            engine, [&] { return Shown(game->GameOverCanvas); }, 5.0));
        auto* screen = game->GameOverCanvas->GetComponent<game::GameOverScript>();
        ASSERT_TRUE(Shown(screen->RewardButton));
        engine.RunFor(game::WinScript::kPressGuardSeconds);
        engine.input().Click(CentreOf(screen->RewardButton.get()));
        engine.RunFrames(2);
        ASSERT_NE(ads->lastShown(), nullptr);
        ASSERT_FALSE(game->roundWon()) << "the boss's explosions take longer than the defeat";

        if (winDuringRebirth) {
            ASSERT_TRUE(ads->EarnReward());
            engine.RunFor(0.5);
            ASSERT_TRUE(game->doRebirth);
            // The last step of the boss's explosions, brought forward into the camera's way back.
            game->WonRound();
        } else {
            ASSERT_TRUE(RunUntil(
                engine, [&] { return game->roundWon(); }, 20.0));
            engine.RunFor(0.5);
            ASSERT_TRUE(ads->EarnReward());
        }
        engine.RunFor(6.0);

        EXPECT_EQ(log.count("REBIRTH"), winDuringRebirth ? 1 : 0);
        EXPECT_FALSE(game->doRebirth);
        EXPECT_TRUE(Shown(game->WinCanvas));
        EXPECT_FALSE(Shown(game->GameOverCanvas));
        EXPECT_EQ(TileCount(*game->gameGrid), 0) << "no new board under the win popup";
        EXPECT_TRUE(game->dontReact);
        EXPECT_FALSE(Shown(game->ResetGridButton));
        EXPECT_GT(glm::distance(game->transform()->position(), content::stage::kCameraPosition), 5.0f)
            << "the camera stays on its way to the win view";
        EXPECT_EQ(game->playerData->CURRENT_LEVEL, level + 1);
    }
}

TEST(TheGameFleet, ABattleWhoseShipsAreAllUnknownIsWonAtOnce) {
    engine::LogCapture log;
    engine::Engine engine{BattleOptions(BattleLaunch(4).Ads("off"))};
    engine.SetAds(engine::MakeAds("off"));
    content::RegisterAll(engine);
    // A changed catalogue, read by the battle as it opens: every record of level 4 names a ship no
    // template builds.
    engine.Build([] { return game::PDOScript::FindOrCreatePDO("TheGameTest"); });
    auto* catalogue = engine::GameObject::Find("PDO")->GetComponent<game::LevelsDOScript>();
    ASSERT_GT(catalogue->enemies.at(3).size(), 1u);
    for (game::Enemy& record : catalogue->enemies[3]) record.Type = 77;
    ASSERT_TRUE(content::OpenFirstScene(engine, "gamescene"));

    game::TheGame* game = nullptr;
    ASSERT_TRUE(RunUntil(
        engine, [&] { return (game = Battle()) && game->roundWon(); }, 3.0));
    EXPECT_EQ(log.count("places no enemy ship"), 1);
    ASSERT_TRUE(RunUntil(
        engine, [&] { return Shown(game->WinCanvas); }, 3.0));
    EXPECT_EQ(game->playerData->CURRENT_LEVEL, 4);
    EXPECT_EQ(game->playerData->UNLOCKED_LEVELS, 5);
    EXPECT_FALSE(Shown(game->GameOverCanvas));
    EXPECT_TRUE(game->dontReact);
}

TEST_F(TheGameOutcome, ARebirthLeavesNoShardOfThePlateOverTheNewBoard) {
    auto shards = [] {
        int count = 0;
        for (engine::Scene* scene : engine::Engine::Current().loadedScenes()) {
            for (engine::GameObject* object : scene->GetRootGameObjects()) {
                count +=
                    object->name.starts_with("MeshFragment") && object->GetComponent<engine::MeshRenderer>();
            }
        }
        return count;
    };
    BreakTheHull();
    ASSERT_TRUE(RunUntil(
        engine, [&] { return Shown(game->GameOverCanvas); }, 4.0));
    ASSERT_GT(shards(), 0) << "the plate was torn apart";

    game->Rebirth();
    engine.RunFrames(1);
    EXPECT_EQ(shards(), 0);
    ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
    EXPECT_EQ(shards(), 0);
}

TEST_F(TheGameOutcome, TheGameOverButtonsIgnoreAPressInTheScreensFirstMoments) {
    struct Case {
        const char* button;
        const char* leadsTo;
    };
    for (const Case& c : {Case{"RetryButton", "upgradescreen"}, Case{"MainMenuButton", "mainmenu"},
                          Case{"LevelSelectionButton", "levelselectionworld1"}}) {
        SCOPED_TRACE(c.button);
        engine::Engine battle{BattleOptions(BattleLaunch(1))};
        ASSERT_TRUE(OpenBattle(battle));
        ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
        game::TheGame* g = Battle();
        auto* bar = engine::GameObject::Find("PlayerHealthBar")->GetComponent<game::HealthBarScript>();
        bar->DecreaseHealth(bar->currentHealth);
        ASSERT_TRUE(RunUntil(
            battle, [&] { return Shown(g->GameOverCanvas); }, 4.0));
        engine::GameObject* button =
            g->GameOverCanvas->transform()->Find("Panel/" + std::string(c.button))->gameObject();

        // A tap meant for the board as the screen appears, the back key, and a tap just before the moment
        // is over press nothing.
        battle.input().Click(CentreOf(button));
        battle.RunFrames(3);
        ASSERT_EQ(battle.activeScene().name(), "gamescene");
        battle.input().KeyDown(engine::KeyCode::Escape);
        battle.RunFrames(1);
        battle.input().KeyUp(engine::KeyCode::Escape);
        ASSERT_EQ(battle.activeScene().name(), "gamescene");
        battle.RunFor(game::WinScript::kPressGuardSeconds - 0.2);
        battle.input().Click(CentreOf(button));
        battle.RunFrames(3);
        ASSERT_EQ(battle.activeScene().name(), "gamescene");

        battle.RunFor(0.2);
        battle.input().Click(CentreOf(button));
        battle.RunFrames(3);
        EXPECT_EQ(battle.activeScene().name(), c.leadsTo);
    }
}
