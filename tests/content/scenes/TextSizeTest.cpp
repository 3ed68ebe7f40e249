// Every label of every screen, shown or waiting in a hidden view or panel, on the narrowest phone the game
// meets (360 x 800, where a canvas pixel is smallest), on a common one (412 x 915) and at the size the game
// is laid out for (540 x 960): none is drawn smaller than 12 pixels, so it reads at arm's length.

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/Headless.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

constexpr int kSmallestPixels = 12;

std::string PathOf(GameObject* object) {
    std::string path = object->name;
    for (engine::Transform* t = object->transform()->parent(); t; t = t->parent()) {
        path = t->gameObject()->name + "/" + path;
    }
    return path;
}

// Fails for each label of the loaded screens' screen-space canvases drawn below the smallest size, and
// says how many labels it looked at.
int ExpectLegibleLabels(engine::Engine& engine, const std::string& screen) {
    int labels = 0;
    for (engine::Component* c : engine.Registered(engine::ComponentKind::Canvas)) {
        auto* canvas = static_cast<engine::Canvas*>(c);
        if (!canvas->isRootCanvas() || canvas->worldSpace()) continue;
        const float scale = canvas->scaleFactor();
        for (engine::Text* text : canvas->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
            ++labels;
            const float pixels = float(text->fontSize) * scale;
            if (std::lround(pixels) < kSmallestPixels) {
                ADD_FAILURE() << screen << ": " << PathOf(text->gameObject()) << " (\"" << text->text
                              << "\") is " << pixels << " px";
            }
        }
    }
    return labels;
}

}  // namespace

TEST(TextSize, NoLabelOfAnyScreenIsSmallerThanTwelvePixelsOnAPhone) {
    for (const glm::ivec2 size : {glm::ivec2(360, 800), glm::ivec2(412, 915), glm::ivec2(540, 960)}) {
        const std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(shape);
        for (const char* scene : {"mainmenu", "levelselectionworld1", "upgradescreen"}) {
            SCOPED_TRACE(scene);
            engine::Engine engine(HeadlessOptions());
            engine.SetScreenSize(size.x, size.y);
            content::RegisterAll(engine);
            ASSERT_TRUE(content::OpenFirstScene(engine, scene));
            engine.RunFor(1.0);
            EXPECT_GT(ExpectLegibleLabels(engine, shape + " " + scene), 5);
        }
        // The battle's HUD with its pause, victory and game-over panels, built hidden from the start, and
        // the first battle's legend.
        engine::Engine battle(BattleOptions(BattleLaunch(1)));
        battle.SetScreenSize(size.x, size.y);
        ASSERT_TRUE(OpenBattle(battle));
        ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
        EXPECT_GT(ExpectLegibleLabels(battle, shape + " battle"), 10);
    }
}

// The check itself: a caption made a size too small for the phone is reported.
TEST(TextSize, TheCheckReportsACaptionTooSmallForThePhone) {
    engine::Engine engine(HeadlessOptions());
    engine.SetScreenSize(540, 960);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    auto* caption = GameObject::Create("Caption", canvas->transform())->AddComponent<engine::Text>();
    caption->text = "Beat world 1's boss";
    caption->fontSize = 2 * kSmallestPixels - 2;  // 11 pixels at half the reference size
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ExpectLegibleLabels(engine, "made up");
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("Canvas/Caption"), std::string::npos);
}
