// The level selection scenes as a player reaches them: from the battle's back key, with its buttons pressed
// on the screen, and each world under a sky of its own.

#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"

#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/main_game/PressGuard.hpp"
#include "game/player/PDOScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::KeyCode;
using game::LevelSelectionScript;
using namespace testing_support;

namespace {

LevelSelectionScript* Screen() {
    GameObject* go = GameObject::Find("LevelSelection");
    return go ? go->GetComponent<LevelSelectionScript>() : nullptr;
}

// Opens a scene after the start-up prelude on a stored profile of that world.
bool Open(engine::Engine& engine, const std::string& scene, int world, int currentLevel, int unlockedLevels) {
    content::RegisterAll(engine);
    engine::PlayerPrefs::SetInt("CurrentWorld", world);
    engine::PlayerPrefs::SetInt("CurrentLevel", currentLevel);
    engine::PlayerPrefs::SetInt("UnlockedLevels", unlockedLevels);
    if (!content::OpenFirstScene(engine, scene)) return false;
    engine.RunFrames(2);
    return true;
}

}  // namespace

TEST(LevelSelectionScene, TheBattlesBackKeyOpensTheCurrentWorldAndOnlyAFreshPressLeavesForTheMenu) {
    engine::Engine engine{BattleOptions(BattleLaunch(12))};
    ASSERT_TRUE(OpenBattle(engine));
    engine.RunFrames(5);
    // The back key leaves a battle for the level selection from its game-over screen.
    Battle()->Died();
    ASSERT_TRUE(RunUntil(
        engine, [] { return Shown(Battle()->GameOverCanvas); }, 10.0));
    engine.RunFor(game::PressGuard::kSeconds);
    engine.input().KeyDown(KeyCode::Escape);
    engine.RunFrames(3);
    ASSERT_EQ(engine.activeScene().name(), "levelselectionworld2");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->WORLD, 2);
    // Level 12 is not open on the battle's fresh profile: the world's newest open level is selected.
    EXPECT_EQ(Screen()->SELECTED_LEVEL, 10);
    EXPECT_NE(GameObject::Find("Fighter 0 Level 10"), nullptr) << "world 2's levels";

    engine.RunFrames(30);  // the key that left the battle is still held
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld2");
    engine.input().KeyUp(KeyCode::Escape);
    engine.RunFrames(2);
    engine.input().KeyDown(KeyCode::Escape);
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene().name(), "mainmenu");
    EXPECT_NE(GameObject::Find("MainCanvas"), nullptr) << "the menu's first view";
    EXPECT_EQ(GameObject::Find("WorldSelectionCanvas"), nullptr);
}

TEST(LevelSelectionScene, ItsButtonsAnswerTheMouse) {
    engine::Engine engine{HeadlessOptions()};
    engine.SetScreenSize(540, 960);
    ASSERT_TRUE(Open(engine, "levelselectionworld1", 1, 1, 2));
    auto click = [&](const char* name) {
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine.input().Click(CentreOf(button));
        engine.RunFrames(3);
    };
    click("NextButton");
    EXPECT_EQ(Screen()->SELECTED_LEVEL, 2);
    EXPECT_NE(GameObject::Find("LockedButton"), nullptr);
    click("PreviousButton");
    click("PreviousButton");
    EXPECT_EQ(Screen()->SELECTED_LEVEL, 0);
    click("BackButton");
    EXPECT_EQ(engine.activeScene().name(), "mainmenu");
}

TEST(LevelSelectionScene, EachWorldHasASkyOfItsOwn) {
    std::set<std::tuple<float, float, float>> skies, dusts;
    for (int world = 1; world <= 3; ++world) {
        SCOPED_TRACE(world);
        engine::Engine engine{HeadlessOptions()};
        ASSERT_TRUE(Open(engine, "levelselectionworld" + std::to_string(world), world, 10 * world - 10, 1));
        auto* camera = GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
        EXPECT_TRUE(camera->drawStarfield);
        skies.insert({camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b});
        const glm::vec4 dust = GameObject::Find("Dust")->GetComponent<engine::ParticleSystem>()->startColor;
        dusts.insert({dust.r, dust.g, dust.b});
        EXPECT_NE(GameObject::Find("Planet1"), nullptr);
    }
    EXPECT_EQ(skies.size(), 3u);
    EXPECT_EQ(dusts.size(), 3u);
}

TEST(LevelSelectionScene, AWorldWithoutLevelsShowsTheLastWorldThatHasThem) {
    engine::Engine engine{HeadlessOptions()};
    ASSERT_TRUE(Open(engine, "levelselection", 7, 64, 30));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->WORLD, 3);
    // The stored level, held to the catalogue's end, is not open: the newest open one, the last, is shown.
    EXPECT_EQ(Screen()->SELECTED_LEVEL, 29);
    auto* profile = GameObject::Find("PDO")->GetComponent<game::PDOScript>();
    EXPECT_EQ(profile->CURRENT_WORLD, 3) << "the battle plays the world shown";
    EXPECT_EQ(profile->CURRENT_LEVEL, 29);
    EXPECT_EQ(Screen()->currentLevelInfo.levelText.rfind("Level #30, armada members: 5", 0), 0u);
}
