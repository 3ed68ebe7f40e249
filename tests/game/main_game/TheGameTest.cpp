// The battle controller's end of the round on the real battle scene: a win stands whichever comes first,
// and the defeat camera keeps its turn when no enemy is left to face.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "game/enemies/EnemiesScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"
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
