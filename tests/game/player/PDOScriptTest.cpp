/*
 * Checks how the player profile is loaded, saved and calculated, from the defaults of a new player
 * to the limits put on values out of range. One fixture gives each test a fresh engine and profile
 * with preferences in memory. The other gives it a file, so a test can end one engine and read the
 * result back through a second. The rules for rewards, unlocking and experience are tested by
 * setting public fields, calling one method and comparing the outcome, while the tests of time
 * played advance the engine's clock.
 */
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PrefsStore.hpp"

#include "game/player/PDOScript.hpp"

namespace {

using game::PDOScript;
using game::WeaponType;

// Makes a bare object without calling LoadData, so a test can set fields or stored values first
// and choose when to load. An engine must already exist.
game::PDOScript* CreateProfile() { return engine::GameObject::Create("PDO")->AddComponent<PDOScript>(); }

// A profile on a headless engine with preferences in memory.
class PDOScriptTest : public ::testing::Test {
protected:
    // Declared before the profile because members are built in order and the profile needs a
    // running engine.
    engine::Engine engine{engine::EngineOptions{}};
    PDOScript* pdo = CreateProfile();
};

// A preference file of its own for each test, removed with its SQLite side files afterwards.
class PDOScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id both go into the file name, so tests running side by
        // side in separate processes do not share a file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (std::string("starboard_pdo_") + info->name() + "_" + std::to_string(::getpid()) + ".sqlite3");
        // Process ids are reused, so a file left by a run that crashed could otherwise be taken
        // for this test's own.
        RemoveFiles();
    }
    // Runs after the test body has returned, when the engines local to it have already closed the
    // file.
    void TearDown() override { RemoveFiles(); }

    void RemoveFiles() {
        // The overload taking an error code does not throw, and a file that is not there is the
        // usual case.
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path.string() + suffix, ignored);
        }
    }

    engine::EngineOptions FileOptions() const {
        engine::EngineOptions options;
        options.prefsPath = path;
        return options;
    }

    std::filesystem::path path;
};

// With nothing stored, loading must leave the profile at its starting values.
TEST_F(PDOScriptTest, FirstRunOnAnEmptyStoreGivesTheNewPlayerProfile) {
    pdo->LoadData();

    EXPECT_EQ(pdo->CURRENT_WORLD, 1);
    EXPECT_EQ(pdo->CURRENT_LEVEL, 1);
    EXPECT_EQ(pdo->UNLOCKED_LEVELS, 1);
    EXPECT_EQ(pdo->UNLOCKED_WEAPONS, 2);
    EXPECT_EQ(pdo->SLOT_1, 0);
    EXPECT_EQ(pdo->SLOT_1_TARGET, 0);
    EXPECT_EQ(pdo->SLOT_2, 0);
    EXPECT_EQ(pdo->SLOT_2_TARGET, 0);
    EXPECT_EQ(pdo->MONEY, 0);
    EXPECT_EQ(pdo->HEALTH_UPGRADE_LEVEL, 0);
    EXPECT_FLOAT_EQ(pdo->MAX_HEALTH, 100.0f);
    EXPECT_EQ(pdo->WEAPON_UPGRADE_LEVEL, 0);
    EXPECT_EQ(pdo->REPAIR_TILE_UPGRADE_LEVEL, 0);
    EXPECT_EQ(pdo->SPECIAL_TILE_UPGRADE_LEVEL, 0);
    EXPECT_EQ(pdo->SHIELD_UPGRADE_LEVEL, 0);
    EXPECT_EQ(pdo->INCOME_UPGRADE_LEVEL, 0);
    EXPECT_EQ(pdo->enemiesNeutralized, 0);
    EXPECT_EQ(pdo->totalMoneyCollected, 0);
    EXPECT_EQ(pdo->totalTimeSpentInGame, 0);
    EXPECT_EQ(pdo->experience, 0);
    EXPECT_EQ(PDOScript::GetWeaponTypeByID(pdo->SLOT_1), WeaponType::MISSILE);
}

TEST_F(PDOScriptTest, LoadingChangesOnlyTheFieldsThatAreStoredAndRecomputesExperience) {
    // These values differ from the starting ones, so a load that reset absent keys to defaults
    // would be caught.
    pdo->CURRENT_WORLD = 2;
    pdo->CURRENT_LEVEL = 12;
    pdo->UNLOCKED_LEVELS = 7;
    pdo->SLOT_2 = 3;
    pdo->MAX_HEALTH = 120.0f;
    pdo->enemiesNeutralized = 5;
    engine.prefs().SetInt("Money", 250);
    // Stored with the wrong kind, so it reads as absent.
    engine.prefs().SetInt("MaxHealth", 300);

    pdo->LoadData();

    EXPECT_EQ(pdo->MONEY, 250);
    EXPECT_EQ(pdo->CURRENT_WORLD, 2);
    EXPECT_EQ(pdo->CURRENT_LEVEL, 12);
    EXPECT_EQ(pdo->UNLOCKED_LEVELS, 7);
    EXPECT_EQ(pdo->SLOT_2, 3);
    EXPECT_FLOAT_EQ(pdo->MAX_HEALTH, 120.0f);
    // Seven open levels times five enemies gives 35. The 250 loaded above is the balance, not the
    // total collected, so it adds nothing.
    EXPECT_EQ(pdo->experience, 7 * 5);
}

TEST_F(PDOScriptFileTest, SaveWritesEveryFieldUnderItsKeyAndReachesTheDisk) {
    struct Entry {
        const char* key;
        // A pointer to member lets one table drive the writing, the check of the stored keys and
        // the check after loading.
        int PDOScript::*field;
        int value;
        // What loading makes of it: several of the values are beyond what the game writes, and loading
        // holds those to their range.
        int loaded;
    };
    // Every field gets a value of its own, so a field saved under the wrong key shows.
    const std::vector<Entry> entries = {
        {"UnlockedLevels", &PDOScript::UNLOCKED_LEVELS, 10, 10},
        {"UnlockedWeapons", &PDOScript::UNLOCKED_WEAPONS, 11, 4},
        {"CurrentWorld", &PDOScript::CURRENT_WORLD, 12, 3},
        {"CurrentLevel", &PDOScript::CURRENT_LEVEL, 13, 13},
        {"HealthUpgradeLevel", &PDOScript::HEALTH_UPGRADE_LEVEL, 14, 14},
        {"LaserUpgradeLevel", &PDOScript::WEAPON_UPGRADE_LEVEL, 15, 15},
        {"ShieldUpgradeLevel", &PDOScript::SHIELD_UPGRADE_LEVEL, 16, 16},
        {"IncomeUpgradeLevel", &PDOScript::INCOME_UPGRADE_LEVEL, 17, 17},
        {"RepairTileUpgradeLevel", &PDOScript::REPAIR_TILE_UPGRADE_LEVEL, 18, 18},
        {"SpecialTileUpgradeLevel", &PDOScript::SPECIAL_TILE_UPGRADE_LEVEL, 19, 19},
        {"Slot1", &PDOScript::SLOT_1, 20, 3},
        {"Slot2", &PDOScript::SLOT_2, 21, 3},
        {"Slot1Target", &PDOScript::SLOT_1_TARGET, 22, 2},
        {"Slot2Target", &PDOScript::SLOT_2_TARGET, 23, 2},
        {"Money", &PDOScript::MONEY, 24, 24},
        {"enemiesNeutralized", &PDOScript::enemiesNeutralized, 25, 25},
        {"totalMoneyCollected", &PDOScript::totalMoneyCollected, 26, 26},
        {"totalTimeSpentInGame", &PDOScript::totalTimeSpentInGame, 27, 27},
    };
    // 10 open levels x (25 enemies + 26 / 10 money).
    const int expectedExperience = 10 * (25 + 2);

    {
        engine::Engine engine(FileOptions());
        PDOScript* pdo = CreateProfile();
        for (const Entry& e : entries) pdo->*e.field = e.value;
        pdo->MAX_HEALTH = 137.5f;
        // Saving also brings experience up to date, which the next line relies on.
        pdo->SaveData();
        EXPECT_EQ(pdo->experience, expectedExperience);
    }

    // Unsaved changes die with the engine, so whatever the next run reads went through the flush.
    engine::Engine engine(FileOptions());
    for (const Entry& e : entries) {
        // The store holds the raw values, 11 unlocked weapons for instance: the limits are applied
        // on loading, not on saving.
        EXPECT_EQ(engine.prefs().GetInt(e.key), e.value) << e.key;
    }
    EXPECT_EQ(engine.prefs().GetFloat("MaxHealth"), 137.5f);
    // Experience is worked out from other fields, so it is not stored and cannot disagree with
    // them.
    EXPECT_FALSE(engine.prefs().HasKey("experience"));
    EXPECT_FALSE(engine.prefs().HasKey("nextCount"));

    PDOScript* reloaded = CreateProfile();
    reloaded->LoadData();
    for (const Entry& e : entries) {
        // Here the limits show: 11 unlocked weapons come back as 4, world 12 as 3, slot weapon 20
        // as 3 and slot target 22 as 2, while 24 money is unchanged.
        EXPECT_EQ(reloaded->*e.field, e.loaded) << e.key;
    }
    EXPECT_FLOAT_EQ(reloaded->MAX_HEALTH, 137.5f);
    EXPECT_EQ(reloaded->experience, expectedExperience);
}

TEST_F(PDOScriptTest, WeaponIdsMapToWeaponTypesAndUnknownIdsToTheMissile) {
    // Ids 0 to 3 are known. The others test just past the end, below zero and the largest int, so
    // a slot with a bad id still gets a weapon.
    const std::vector<std::pair<int, WeaponType>> cases = {
        {0, WeaponType::MISSILE},       {1, WeaponType::PLASMA_BEAM}, {2, WeaponType::ORANGE_BEAM},
        {3, WeaponType::TURRET},        {4, WeaponType::MISSILE},     {-1, WeaponType::MISSILE},
        {INT_MAX, WeaponType::MISSILE},
    };
    for (const auto& [id, type] : cases) {
        EXPECT_EQ(pdo->GetWeaponTypeByID(id), type) << "weapon ID " << id;
    }
}

TEST_F(PDOScriptTest, RewardDependsOnHowCloseTheLevelIsToTheNewestOpenOne) {
    struct Case {
        int unlockedLevels;
        int levelId;
        int reward;
    };
    // The level's number is its index plus one. The newest open level pays ten times its number,
    // the two before it three tenths of that, and older ones 1. With 10 open, index 7 is level 8:
    // 80 times 3 / 10 is 24, while index 6 pays 1.
    const std::vector<Case> cases = {
        {1, 0, 10},
        {5, 4, 50},
        {5, 3, 12},
        {5, 2, 9},
        {5, 1, 1},
        {5, 0, 1},
        {10, 7, 24},
        {10, 6, 1},
        {10, 9, 100},
        // A level beyond the newest open one pays like the newest.
        {3, 8, 90},
        // A tampered level index saturates instead of wrapping to a negative reward.
        {1, INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        pdo->UNLOCKED_LEVELS = c.unlockedLevels;
        EXPECT_EQ(pdo->CalculateRewarForLevel(c.levelId), c.reward)
            << "level " << c.levelId << " with " << c.unlockedLevels << " open";
    }
}

TEST_F(PDOScriptTest, WinningTheNewestLevelOpensOneMoreAndAnOlderOneOpensNothing) {
    struct Case {
        int currentLevel;
        int unlockedLevels;
        int afterwards;
    };
    // The count becomes the current level plus one if that is more than it was: with 3 open, level
    // 3 gives 4 and level 7 gives 8, while 2 and 0 leave it at 3.
    const std::vector<Case> cases = {{3, 3, 4}, {2, 3, 3}, {0, 3, 3}, {7, 3, 8}};
    for (const Case& c : cases) {
        pdo->CURRENT_LEVEL = c.currentLevel;
        pdo->UNLOCKED_LEVELS = c.unlockedLevels;
        pdo->CheckAndUnlock();
        EXPECT_EQ(pdo->UNLOCKED_LEVELS, c.afterwards) << "current level " << c.currentLevel;
        // Unlocking must not move the player on to the new level.
        EXPECT_EQ(pdo->CURRENT_LEVEL, c.currentLevel);
    }
}

TEST_F(PDOScriptTest, ExperienceCountsEnemiesAndEveryTenMoneyPerOpenLevel) {
    struct Case {
        int unlockedLevels;
        int enemies;
        int money;
        int experience;
    };
    // Experience is open levels times the sum of enemies and money / 10 in whole numbers: 3 * (12
    // + 4) is 48, and 9 money counts for nothing.
    const std::vector<Case> cases = {
        {3, 12, 47, 48},
        {1, 0, 9, 0},
        {1, 0, 10, 1},
        {2, 5, 0, 10},
        {4, 0, 199, 76},
        // Values from a tampered save saturate instead of overflowing.
        {INT_MAX / 2, 1000, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        // The cases share one profile, so all three inputs are set each time or the last case's
        // values would count.
        pdo->UNLOCKED_LEVELS = c.unlockedLevels;
        pdo->enemiesNeutralized = c.enemies;
        pdo->totalMoneyCollected = c.money;
        pdo->UpdateExperience();
        EXPECT_EQ(pdo->experience, c.experience)
            << c.unlockedLevels << " levels, " << c.enemies << " enemies, " << c.money << " money";
    }
}

TEST_F(PDOScriptTest, TimeInGameGrowsOncePerSecondAndOncePerLongFrame) {
    pdo->totalTimeSpentInGame = 100;

    // Only whole seconds are added, so three and a half seconds give 3.
    engine.RunFor(3.5);
    EXPECT_EQ(pdo->totalTimeSpentInGame, 103);

    // A stall of five seconds counts as a single second.
    engine.Frame(5.0);
    EXPECT_EQ(pdo->totalTimeSpentInGame, 104);

    // One more second adds just 1, so the time lost in the stall is not made up later.
    engine.RunFor(1.0);
    EXPECT_EQ(pdo->totalTimeSpentInGame, 105);
}

TEST_F(PDOScriptTest, ReloadingKeepsTheSecondsCountedSinceTheLastSave) {
    engine.prefs().SetInt("totalTimeSpentInGame", 100);
    engine.prefs().SetInt("Money", 40);
    pdo->LoadData();
    EXPECT_EQ(pdo->totalTimeSpentInGame, 100);

    engine.RunFor(3.5);
    ASSERT_EQ(pdo->totalTimeSpentInGame, 103);

    // Back on the main menu without a save in between: the rest of the profile comes from the store, the
    // seconds played meanwhile stay.
    pdo->MONEY = 90;
    // The unsaved 90 money gives way to the stored 40, but the stored 100 seconds must not replace
    // the 103 already counted.
    pdo->LoadData();
    EXPECT_EQ(pdo->MONEY, 40);
    EXPECT_EQ(pdo->totalTimeSpentInGame, 103);

    // Saving then writes the kept count, so the three seconds survive the reload and reach the
    // store.
    pdo->SaveData();
    EXPECT_EQ(engine.prefs().GetInt("totalTimeSpentInGame"), 103);
}

}  // namespace
