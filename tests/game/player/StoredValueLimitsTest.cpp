// A damaged or foreign save may hold any int and any float. Loading holds every stored value to what the
// game itself can write, with one log line for each value held, and a hull strength that is no number
// above 0 reads as absent; arithmetic that starts from profile values saturates at the int range instead
// of overflowing (undefined, then a negative reward or a level that wraps). Values the game writes itself
// read and add up as before.

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Text.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/main_game/GameOverScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/player/PlayerScript.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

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

TEST(StoredValueLimitsOnLoad, EveryStoredIntIsHeldToWhatTheGameCanWriteWithOneLineForEach) {
    struct Case {
        const char* key;
        int PDOScript::*field;
        int stored;
        int loaded;
    };
    const std::vector<Case> cases = {
        // A hull of 100 - 200 that no hit could lower, and hits that healed enemies.
        {"ShieldUpgradeLevel", &PDOScript::SHIELD_UPGRADE_LEVEL, -20, 0},
        {"LaserUpgradeLevel", &PDOScript::WEAPON_UPGRADE_LEVEL, -5, 0},
        {"LaserUpgradeLevel", &PDOScript::WEAPON_UPGRADE_LEVEL, INT_MAX, 1000},
        {"HealthUpgradeLevel", &PDOScript::HEALTH_UPGRADE_LEVEL, 1001, 1000},
        {"IncomeUpgradeLevel", &PDOScript::INCOME_UPGRADE_LEVEL, INT_MIN, 0},
        {"RepairTileUpgradeLevel", &PDOScript::REPAIR_TILE_UPGRADE_LEVEL, 40000, 1000},
        {"SpecialTileUpgradeLevel", &PDOScript::SPECIAL_TILE_UPGRADE_LEVEL, INT_MIN, 0},
        // A world without levels reads as the nearest world with levels.
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, 0, 1},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, -3, 1},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, 4, 3},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, INT_MAX, 3},
        {"CurrentLevel", &PDOScript::CURRENT_LEVEL, -1, 0},
        {"CurrentLevel", &PDOScript::CURRENT_LEVEL, INT_MAX, 30},
        {"UnlockedLevels", &PDOScript::UNLOCKED_LEVELS, 0, 1},
        {"UnlockedLevels", &PDOScript::UNLOCKED_LEVELS, 500, 31},
        {"UnlockedWeapons", &PDOScript::UNLOCKED_WEAPONS, -1, 2},
        {"UnlockedWeapons", &PDOScript::UNLOCKED_WEAPONS, 9, 4},
        {"Slot1", &PDOScript::SLOT_1, -2, 0},
        {"Slot2", &PDOScript::SLOT_2, 4, 3},
        {"Slot1Target", &PDOScript::SLOT_1_TARGET, -1, 0},
        {"Slot2Target", &PDOScript::SLOT_2_TARGET, 3, 2},
        {"Money", &PDOScript::MONEY, -50, 0},
        {"enemiesNeutralized", &PDOScript::enemiesNeutralized, INT_MIN, 0},
        {"totalMoneyCollected", &PDOScript::totalMoneyCollected, -1, 0},
        {"totalTimeSpentInGame", &PDOScript::totalTimeSpentInGame, -7, 0},
        // The edges of every range are what the game itself writes, and read exactly.
        {"ShieldUpgradeLevel", &PDOScript::SHIELD_UPGRADE_LEVEL, 1000, 1000},
        {"RepairTileUpgradeLevel", &PDOScript::REPAIR_TILE_UPGRADE_LEVEL, 12, 12},
        {"LaserUpgradeLevel", &PDOScript::WEAPON_UPGRADE_LEVEL, 0, 0},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, 1, 1},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, 3, 3},
        // Winning the last level leaves the level one past it and 31 open.
        {"CurrentLevel", &PDOScript::CURRENT_LEVEL, 30, 30},
        {"UnlockedLevels", &PDOScript::UNLOCKED_LEVELS, 31, 31},
        {"UnlockedWeapons", &PDOScript::UNLOCKED_WEAPONS, 4, 4},
        {"Slot2", &PDOScript::SLOT_2, 3, 3},
        {"Slot1Target", &PDOScript::SLOT_1_TARGET, 2, 2},
        {"Money", &PDOScript::MONEY, INT_MAX, INT_MAX},
        {"enemiesNeutralized", &PDOScript::enemiesNeutralized, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored);
        engine::Engine engine{engine::EngineOptions{}};
        PDOScript* pdo = engine::GameObject::Create("PDO")->AddComponent<PDOScript>();
        engine.prefs().SetInt(c.key, c.stored);
        engine.prefs().SetInt(std::string(c.key) == "Money" ? "UnlockedLevels" : "Money", 1);
        engine::LogCapture log;
        pdo->LoadData();
        EXPECT_EQ(pdo->*c.field, c.loaded);
        EXPECT_EQ(std::string(c.key) == "Money" ? pdo->UNLOCKED_LEVELS : pdo->MONEY, 1)
            << "the rest of the profile still loads";
        EXPECT_EQ(log.count("The stored "), c.loaded == c.stored ? 0 : 1) << "one line for a value held";
        if (c.loaded != c.stored) {
            EXPECT_TRUE(log.contains(c.key));
        }
        EXPECT_GE(pdo->experience, 0);
    }
}

TEST_F(StoredValueLimits, AHullStrengthIsHeldToItsRangeAndOneThatIsNoNumberAboveZeroReadsAsAbsent) {
    struct Case {
        float stored;
        float loaded;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {250.0f, 250.0f}, {10.0f, 10.0f},  {1000.0f, 1000.0f}, {1e30f, 1000.0f},
        {1e-30f, 10.0f},  {9.5f, 10.0f},   {inf, 100.0f},      {-inf, 100.0f},
        {0.0f, 100.0f},   {-0.0f, 100.0f}, {-40.0f, 100.0f},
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

namespace {

// The battle opened on a stored profile as `starboard --scene gamescene` opens it: the level and the world
// come from the store, not from --level.
struct StoredBattle {
    explicit StoredBattle(const std::vector<std::pair<std::string, int>>& stored) {
        StoreInts(dir / "prefs.sqlite3", stored);
        engine::EngineOptions options = BattleOptions(BattleLaunch(1).Prefs(dir / "prefs.sqlite3"));
        options.settings.erase("level");
        engine = std::make_unique<engine::Engine>(options);
        opened = OpenBattle(*engine) && RunUntil(*engine, BoardReady, 10.0);
        game = Battle();
    }

    // The first enemy fighter still flying.
    game::EnemyFighterShip* Fighter() const {
        auto* fleet = engine::GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>();
        return fleet->enemyFighters.empty() ? nullptr
                                            : fleet->enemyFighters[0]->GetComponent<game::EnemyFighterShip>();
    }

    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    bool opened = false;
    game::TheGame* game = nullptr;
};

}  // namespace

TEST(StoredValueLimitsInBattle, NegativeShieldAndLaserLevelsGiveAShipThatCanBeDestroyedAndHitsThatHurt) {
    StoredBattle battle({{"ShieldUpgradeLevel", -20}, {"LaserUpgradeLevel", -20}, {"CurrentLevel", 0}});
    ASSERT_TRUE(battle.opened);
    game::TheGame& game = *battle.game;
    EXPECT_FLOAT_EQ(game.playerScript->GetHealth(), 100.0f);

    game::EnemyFighterShip* fighter = battle.Fighter();
    ASSERT_NE(fighter, nullptr);
    const float before = fighter->Health;
    fighter->GotHit(1.5f);
    EXPECT_FLOAT_EQ(fighter->Health, before - 1.5f) << "a hit at laser level 0 takes its own power";

    game.PlayerGotHit(60.0f, true);
    EXPECT_FLOAT_EQ(game.playerScript->GetHealth(), 40.0f);
    game.PlayerGotHit(60.0f, true);
    EXPECT_TRUE(RunUntil(
        *battle.engine, [&] { return Shown(game.GameOverCanvas); }, 10.0))
        << "the ship is destroyed";
}

TEST(StoredValueLimitsInBattle, AKillAtTheCountersLimitKeepsItThereAndTheExperiencePositive) {
    StoredBattle battle({{"enemiesNeutralized", INT_MAX}, {"UnlockedLevels", 3}, {"CurrentLevel", 0}});
    ASSERT_TRUE(battle.opened);
    PDOScript& profile = *battle.game->playerData;
    ASSERT_EQ(profile.enemiesNeutralized, INT_MAX);
    game::EnemyFighterShip* fighter = battle.Fighter();
    ASSERT_NE(fighter, nullptr);
    fighter->GotHit(1e6f);
    // The fighter counts on its next frame and breaks apart a little later, which updates the experience.
    battle.engine->RunFrames(1);
    ASSERT_TRUE(fighter->isDead);
    battle.engine->RunFor(3.0);
    EXPECT_EQ(profile.enemiesNeutralized, INT_MAX);
    EXPECT_EQ(profile.experience, INT_MAX);
}

TEST(StoredValueLimitsInBattle, AStoredWorldWithoutLevelsLeadsOutOfTheBattleToTheNearestWorldWithLevels) {
    struct Case {
        int storedWorld;
        bool win;  // CONTINUE after a win, else LEVELS after a defeat
        int shownWorld;
    };
    const std::vector<Case> cases = {{0, true, 1}, {INT_MAX, true, 3}, {4, false, 3}, {-7, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "world " << c.storedWorld << (c.win ? ", won" : ", lost"));
        StoredBattle battle({{"CurrentWorld", c.storedWorld}, {"CurrentLevel", 0}});
        ASSERT_TRUE(battle.opened);
        game::TheGame& game = *battle.game;
        if (c.win) {
            game.WonRound();
            ASSERT_TRUE(RunUntil(
                *battle.engine, [&] { return Shown(game.WinCanvas); }, 5.0));
            game.ContinueToNextRound();
        } else {
            game.PlayerGotHit(1000.0f, true);
            ASSERT_TRUE(RunUntil(
                *battle.engine, [&] { return Shown(game.GameOverCanvas); }, 10.0));
            // The screen finds the profile when it first runs, a frame after it shows.
            battle.engine->RunFrames(2);
            game.GameOverCanvas->GetComponent<game::GameOverScript>()->LoadLevelSelection();
        }
        const std::string scene = "levelselectionworld" + std::to_string(c.shownWorld);
        const auto arrived = [&] { return battle.engine->activeScene().name() == scene; };
        ASSERT_TRUE(RunUntil(*battle.engine, arrived, 1.0))
            << "still in " << battle.engine->activeScene().name();
        battle.engine->RunFrames(2);
        auto* selection = engine::GameObject::Find("LevelSelection");
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->GetComponent<game::LevelSelectionScript>()->WORLD, c.shownWorld)
            << "the screen shows the world it was opened for";
    }
}
