// The level selection scenes as a player reaches them: from the battle's back key, with its buttons pressed
// on the screen, and each world under a sky of its own.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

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

// The shade under the world's name darkens the sky by the same fade it always had (four layers of 0.18, 0.14,
// 0.1 and 0.08, 250, 280, 310 and 340 canvas pixels deep), and shades each pixel of the band once.
TEST(LevelSelectionScene, TheTitlesShadeFadesOutDownwardsAndCoversEachPixelOnce) {
    engine::Engine engine{HeadlessOptions()};
    engine.SetScreenSize(540, 960);
    ASSERT_TRUE(Open(engine, "levelselectionworld1", 1, 1, 2));
    GameObject* canvas = GameObject::Find("LevelSelectionCanvas");
    ASSERT_NE(canvas, nullptr);
    const engine::RectTransform::Rect whole = engine::RectTransform::Of(canvas)->rect();
    std::vector<std::pair<engine::RectTransform::Rect, float>> strips;
    for (engine::Image* image : canvas->GetComponentsInChildren<engine::Image>()) {
        if (image->gameObject()->name.rfind("TitleShade", 0) != 0) continue;
        strips.push_back({engine::RectTransform::Of(image->gameObject())->rect(), image->color.a});
    }
    ASSERT_FALSE(strips.empty());

    auto layers = [](std::initializer_list<float> alphas) {
        float through = 1.0f;
        for (float a : alphas) through *= 1.0f - a;
        return 1.0f - through;
    };
    const struct {
        float depth;  // canvas pixels below the canvas's top
        float opacity;
    } kRows[] = {
        {5.0f, layers({0.18f, 0.14f, 0.1f, 0.08f})},
        {245.0f, layers({0.18f, 0.14f, 0.1f, 0.08f})},
        {255.0f, layers({0.14f, 0.1f, 0.08f})},
        {290.0f, layers({0.1f, 0.08f})},
        {335.0f, layers({0.08f})},
        {345.0f, 0.0f},
        {600.0f, 0.0f},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.depth);
        const float y = whole.max.y - row.depth;
        int covering = 0;
        float through = 1.0f;
        for (const auto& [rect, alpha] : strips) {
            if (y < rect.min.y || y > rect.max.y) continue;
            ++covering;
            through *= 1.0f - alpha;
            EXPECT_LE(rect.min.x, whole.min.x) << "the band spans the canvas";
            EXPECT_GE(rect.max.x, whole.max.x) << "the band spans the canvas";
        }
        EXPECT_NEAR(1.0f - through, row.opacity, 1e-4f);
        EXPECT_LE(covering, 1) << "strips over each other shade the same pixels again";
    }
}
