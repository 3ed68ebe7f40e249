// The whole loop a new player goes through, headless on the real scenes and driven by clicks on the
// buttons: start-up, the main menu, the world's level selection, the upgrade shop, a battle the ship
// plays itself to a victory, and back to the level selection with the next level open.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Ads.hpp"

#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/main_game/AutoPlayer.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"
#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::GameObject;
using namespace testing_support;

namespace {

// Generous bounds of game time: a scene change takes a frame or two, the ship's departure a few
// seconds, and the ship wins level 1 on its own well within the battle bound.
constexpr double kSceneSeconds = 10.0;
constexpr double kBattleSeconds = 900.0;

class GameLoop : public ::testing::Test {
protected:
    // Starts the game as the binary does, on a fresh preference file of the test's own.
    // `devKeys`: as --dev, so the test can end a battle with "q".
    void Launch(const std::string& file, bool autoplay, bool devKeys = false) {
        prefs = folder / file;
        engine::EngineOptions options;
        options.seed = 11;
        options.prefsPath = prefs;
        options.analytics = false;
        options.developerKeys = devKeys;
        options.settings["ads"] = "local";
        // Read by the battle scene when it is built: the ship plays itself there, and only there.
        if (autoplay) options.settings["autoplay"] = "1";
        engine_ = std::make_unique<engine::Engine>(options);
        // What the game binary installs before the first scene.
        engine_->SetAds(engine::MakeAds("local"));
        content::RegisterAll(*engine_);
        ASSERT_TRUE(content::OpenFirstScene(*engine_, content::kStartScene));
    }

    std::string Scene() { return engine_->activeScene().name(); }

    // Runs until `scene` is the active scene and has run a few frames, so its Start has been called.
    bool Reach(const std::string& scene, double seconds = kSceneSeconds) {
        const auto opened = [&] { return Scene() == scene; };
        if (!RunUntil(*engine_, opened, seconds)) return false;
        engine_->RunFrames(3);
        return Scene() == scene;
    }

    // A press of a shown button at the centre of its rectangle, and a few frames for it to act.
    void Click(const char* name) {
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name << " in " << Scene();
        ASSERT_TRUE(button->activeInHierarchy()) << name << " in " << Scene();
        engine_->input().Click(CentreOf(button));
        engine_->RunFrames(3);
    }

    game::LevelSelectionScript* LevelSelection() {
        GameObject* go = GameObject::Find("LevelSelection");
        return go ? go->GetComponent<game::LevelSelectionScript>() : nullptr;
    }
    game::PDOScript* Profile() {
        GameObject* go = GameObject::Find("PDO");
        return go ? go->GetComponent<game::PDOScript>() : nullptr;
    }

    TempDir folder;  // first, so it outlives the engine that writes into it
    fs::path prefs;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(GameLoop, ANewPlayerWinsLevelOneThroughTheShopAndFindsLevelTwoOpen) {
    ASSERT_NO_FATAL_FAILURE(Launch("game-loop-win.sqlite3", true));
    ASSERT_TRUE(Reach("mainmenu"));
    ASSERT_NE(Profile(), nullptr);
    EXPECT_EQ(Profile()->UNLOCKED_LEVELS, 1);

    // Main menu: play, then world 1, open from the start.
    Click("PlayButton");
    ASSERT_TRUE(Shown(GameObject::Find("WorldSelectionCanvas")));
    Click("SelectButton");
    ASSERT_TRUE(Reach("levelselectionworld1")) << "stuck in " << Scene();

    // A new profile's current level is index 1, not open yet: the screen opens on level 1 instead.
    game::LevelSelectionScript* selection = LevelSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->WORLD, 1);
    EXPECT_EQ(selection->SELECTED_LEVEL, 0);
    EXPECT_TRUE(Shown(selection->StartButton));
    EXPECT_FALSE(Shown(selection->LockedButton));

    // The shop with level 1 preselected: its play button is the open one.
    Click("ShopButton");
    ASSERT_TRUE(Reach("upgradescreen")) << "stuck in " << Scene();
    EXPECT_EQ(Profile()->CURRENT_LEVEL, 0);
    auto* shop = GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shown(shop->playButton));
    EXPECT_FALSE(Shown(shop->lockedPlayButton));
    EXPECT_EQ(GameObject::Find("AutoPlayer"), nullptr) << "the ship plays itself in the battle only";

    // The ship lights up and flies away; the battle follows once it is out of sight.
    Click("PlayButton");
    EXPECT_GT(shop->shipSpeed, 0.0f);
    ASSERT_TRUE(Reach("gamescene")) << "stuck in " << Scene();
    game::TheGame* game = Battle();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->playerData);
    EXPECT_EQ(game->playerData->CURRENT_LEVEL, 0);
    ASSERT_NE(GameObject::Find("AutoPlayer"), nullptr);

    ASSERT_TRUE(RunUntil(
        *engine_, [&] { return game->roundWon(); }, kBattleSeconds));
    // From here the test presses the buttons itself.
    GameObject::Find("AutoPlayer")->SetActive(false);
    ASSERT_TRUE(RunUntil(
        *engine_, [&] { return Shown(game->WinCanvas); }, kSceneSeconds));
    // The popup's buttons answer once it has been up a moment.
    engine_->RunFor(game::WinScript::kPressGuardSeconds + 0.1);
    Click(game::AutoPlayer::kContinueButton);

    // Back in world 1, the level just won leads on to level 2, now open.
    ASSERT_TRUE(Reach("levelselectionworld1")) << "stuck in " << Scene();
    selection = LevelSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->SELECTED_LEVEL, 1);
    EXPECT_TRUE(Shown(selection->StartButton));
    EXPECT_FALSE(Shown(selection->LockedButton));
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 1);
    EXPECT_EQ(StoredInt(prefs, "UnlockedLevels"), 2);
    EXPECT_EQ(StoredInt(prefs, "CurrentWorld"), 1);
}

TEST_F(GameLoop, ALostBattleLeadsBackThroughTheShopAndTheLevelSelectionWithNothingWon) {
    ASSERT_NO_FATAL_FAILURE(Launch("game-loop-defeat.sqlite3", false, true));
    ASSERT_TRUE(Reach("mainmenu"));
    Click("PlayButton");
    Click("SelectButton");
    ASSERT_TRUE(Reach("levelselectionworld1")) << "stuck in " << Scene();
    // Start goes by the shop too, with the selected level on its play button.
    Click("StartButton");
    ASSERT_TRUE(Reach("upgradescreen")) << "stuck in " << Scene();
    EXPECT_EQ(Profile()->CURRENT_LEVEL, 0);

    // Twice into level 1 and beaten each time (the development key destroys the hull): first retry,
    // which is the shop again on the same level, then the level list.
    for (const char* leave : {game::AutoPlayer::kRetryButton, "LevelSelectionButton"}) {
        SCOPED_TRACE(leave);
        Click("PlayButton");
        ASSERT_TRUE(Reach("gamescene")) << "stuck in " << Scene();
        game::TheGame* game = Battle();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->playerData->CURRENT_LEVEL, 0);
        ASSERT_TRUE(RunUntil(*engine_, BoardReady, kSceneSeconds));
        engine_->input().KeyDown(engine::KeyCode::Q);
        engine_->Frame(1.0 / 60.0);
        engine_->input().KeyUp(engine::KeyCode::Q);
        ASSERT_TRUE(RunUntil(
            *engine_, [&] { return Shown(game->GameOverCanvas); }, kSceneSeconds));
        engine_->RunFor(game::WinScript::kPressGuardSeconds);
        Click(leave);
        if (leave == std::string(game::AutoPlayer::kRetryButton)) {
            ASSERT_TRUE(Reach("upgradescreen")) << "stuck in " << Scene();
            auto* shop = GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
            EXPECT_TRUE(Shown(shop->playButton));
        }
    }

    // Level 1 is still the one to beat: selected and open, level 2 still locked, and so on disk.
    ASSERT_TRUE(Reach("levelselectionworld1")) << "stuck in " << Scene();
    game::LevelSelectionScript* selection = LevelSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->SELECTED_LEVEL, 0);
    EXPECT_TRUE(Shown(selection->StartButton));
    Click("NextButton");
    EXPECT_TRUE(Shown(selection->LockedButton));
    EXPECT_EQ(StoredInt(prefs, "CurrentLevel"), 0);
    EXPECT_EQ(StoredInt(prefs, "UnlockedLevels"), 1);
}
