// The profile object a screen makes when it finds none: the stored profile, the level catalogue, and the
// launch level applied on top.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

#include "game/level_selection/LevelsDOScript.hpp"
#include "game/player/PDOScript.hpp"

#include "tests/support/TempDir.hpp"

namespace {

// Fills the file through an engine of its own that ends on return, so the test opens a finished
// file. The values differ from a new player's, such as 77 money against 0, so a load that fell
// back to defaults would show.
std::filesystem::path StoredProfile(const testing_support::TempDir& dir) {
    auto path = dir / "prefs.sqlite3";
    engine::EngineOptions options;
    options.prefsPath = path;
    engine::Engine engine(options);
    engine::PlayerPrefs::SetInt("Money", 77);
    engine::PlayerPrefs::SetInt("UnlockedLevels", 6);
    engine::PlayerPrefs::SetInt("CurrentLevel", 4);
    engine::PlayerPrefs::SetInt("CurrentWorld", 1);
    // Without this the values would be lost with the engine.
    engine::PlayerPrefs::Save();
    return path;
}

}  // namespace

TEST(FindOrCreatePDO, LoadsTheStoredProfileThenAppliesTheLaunchLevel) {
    const testing_support::TempDir dir;
    const auto path = StoredProfile(dir);
    struct Case {
        const char* level;  // nullptr: no --level
        int currentLevel;
        int currentWorld;
    };
    // The launch level counts from 1 and CURRENT_LEVEL from 0, with ten levels to a world: "10"
    // gives index 9 in world 1, "11" gives index 10 in world 2. Without a launch level the stored
    // 4 and 1 stay.
    for (const Case& c :
         {Case{nullptr, 4, 1}, Case{"1", 0, 1}, Case{"10", 9, 1}, Case{"11", 10, 2}, Case{"30", 29, 3}}) {
        SCOPED_TRACE(c.level ? c.level : "none");
        engine::EngineOptions options;
        options.prefsPath = path;
        if (c.level) options.settings["level"] = c.level;
        engine::Engine engine(options);
        engine::GameObject* pdo = game::PDOScript::FindOrCreatePDO("a test");
        ASSERT_NE(pdo, nullptr);
        EXPECT_EQ(game::PDOScript::FindOrCreatePDO("a test"), pdo) << "one profile object";
        EXPECT_NE(pdo->GetComponent<game::LevelsDOScript>(), nullptr);
        auto* profile = pdo->GetComponent<game::PDOScript>();
        EXPECT_EQ(profile->MONEY, 77) << "the stored profile, not the defaults";
        // Holds even for launch level 30, so starting on a far level does not open the ones before
        // it.
        EXPECT_EQ(profile->UNLOCKED_LEVELS, 6);
        EXPECT_EQ(profile->CURRENT_LEVEL, c.currentLevel);
        EXPECT_EQ(profile->CURRENT_WORLD, c.currentWorld);
        EXPECT_EQ(pdo->scene(), &engine.persistentScene()) << "kept across scene loads";
    }
}
