// Stored values are not validated: a tampered or foreign save may hold any int and any float. Arithmetic
// that starts from them saturates at the int range instead of overflowing (undefined, then a negative
// reward or a level that wraps), a hull strength that is no number above 0 reads as absent, and the
// values the game writes itself come out as before.

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "tests/support/Battle.hpp"

using game::PDOScript;
using namespace testing_support;

namespace {

class StoredValueLimits : public ::testing::Test {
protected:
    engine::Engine engine{engine::EngineOptions{}};
    PDOScript* pdo = engine::GameObject::Create("PDO")->AddComponent<PDOScript>();
};

}  // namespace

TEST_F(StoredValueLimits, UnlockingAfterAStoredLevelNearTheLimitSaturates) {
    struct Case {
        int currentLevel;
        int unlockedLevels;
        int afterwards;
    };
    const std::vector<Case> cases = {
        {3, 3, 4},
        {INT_MAX - 1, 3, INT_MAX},
        {INT_MAX, 3, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        pdo->CURRENT_LEVEL = c.currentLevel;
        pdo->UNLOCKED_LEVELS = c.unlockedLevels;
        pdo->CheckAndUnlock();
        EXPECT_EQ(pdo->UNLOCKED_LEVELS, c.afterwards) << "current level " << c.currentLevel;
        if (c.currentLevel >= 0) {
            EXPECT_GE(pdo->CalculateRewarForLevel(pdo->CURRENT_LEVEL), 1) << "a reward is never negative";
        }
    }
}

TEST_F(StoredValueLimits, MoneyAndTimeInGameStopAtTheLimit) {
    struct Case {
        int money;
        int collected;
        int64_t earned;
        int moneyAfter;
        int collectedAfter;
    };
    const std::vector<Case> cases = {
        {40, 100, 25, 65, 125},
        {INT_MAX - 3, 10, 50, INT_MAX, 60},
        {10, INT_MAX, 1, 11, INT_MAX},
        {INT_MAX, INT_MAX, int64_t(INT_MAX) * 2, INT_MAX, INT_MAX},
        // A tampered negative balance still gains what is earned.
        {INT_MIN, 0, 5, INT_MIN + 5, 5},
    };
    for (const Case& c : cases) {
        pdo->MONEY = c.money;
        pdo->totalMoneyCollected = c.collected;
        pdo->EarnMoney(c.earned);
        EXPECT_EQ(pdo->MONEY, c.moneyAfter) << c.money << " + " << c.earned;
        EXPECT_EQ(pdo->totalMoneyCollected, c.collectedAfter) << c.collected << " + " << c.earned;
    }

    pdo->totalTimeSpentInGame = INT_MAX - 1;
    engine.RunFor(4.0);
    EXPECT_EQ(pdo->totalTimeSpentInGame, INT_MAX);
}

TEST_F(StoredValueLimits, AHullStrengthThatIsNoNumberAboveZeroReadsAsAbsent) {
    struct Case {
        float stored;
        float loaded;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {250.0f, 250.0f}, {inf, 100.0f}, {-inf, 100.0f}, {0.0f, 100.0f}, {-0.0f, 100.0f}, {-40.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        pdo->MAX_HEALTH = 100.0f;
        engine.prefs().SetFloat("MaxHealth", c.stored);
        engine.prefs().SetInt("Money", 7);
        engine::LogCapture log;
        pdo->LoadData();
        EXPECT_FLOAT_EQ(pdo->MAX_HEALTH, c.loaded);
        EXPECT_EQ(pdo->MONEY, 7) << "the rest of the profile still loads";
        EXPECT_EQ(log.count("MaxHealth"), c.loaded == c.stored ? 0 : 1) << "one line for a bad value";
    }
}

// The battle's own sums: the win's reward and income bonus, the level advance, and a money tile.
TEST(StoredValueLimitsInBattle, AWinAndAMoneyTileOnAProfileAtTheLimitSaturate) {
    struct Case {
        int currentLevel;
        int unlockedLevels;
        int incomeLevel;
        int money;
        int levelAfter;
        int moneyAfter;
    };
    const std::vector<Case> cases = {
        // What the game writes: level index 0 of a new player with income level 2 pays 10 + 24.
        {0, 1, 2, 5, 1, 39},
        {INT_MAX, 1, 0, 0, INT_MAX, INT_MAX},
        {5, 6, INT_MAX, 0, 6, INT_MAX},
        {5, 6, INT_MIN, 0, 6, INT_MAX},
        {2, 3, 1, INT_MAX - 4, 3, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.currentLevel << ", income " << c.incomeLevel);
        engine::Engine engine{BattleOptions(BattleLaunch(1))};
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        game::TheGame* game = Battle();
        PDOScript& profile = *game->playerData;
        profile.CURRENT_LEVEL = c.currentLevel;
        profile.UNLOCKED_LEVELS = c.unlockedLevels;
        profile.INCOME_UPGRADE_LEVEL = c.incomeLevel;
        profile.MONEY = c.money;
        profile.totalMoneyCollected = c.money;

        game->WonRound();
        EXPECT_EQ(profile.CURRENT_LEVEL, c.levelAfter);
        EXPECT_EQ(profile.MONEY, c.moneyAfter);
        EXPECT_EQ(profile.totalMoneyCollected, c.moneyAfter);
        EXPECT_GE(profile.UNLOCKED_LEVELS, 1);
        // A cascade still under way pays its money tiles after the win.
        game->CollectMoney();
        EXPECT_EQ(profile.MONEY, c.moneyAfter == INT_MAX ? INT_MAX : c.moneyAfter + 1);
        auto* label = engine::GameObject::Find("MoneyText")->GetComponent<engine::Text>();
        EXPECT_EQ(label->text, "$ " + std::to_string(profile.MONEY));
        // The popup types its message from the same values.
        engine.RunFor(3.5);
    }
}
