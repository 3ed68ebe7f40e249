// The main menu in a real window: what the player sees is where the layout puts it.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include "content/Content.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/Headless.hpp"

using namespace testing_support;

namespace {

struct ScreenRect {
    glm::vec2 min, max;
    glm::vec2 At(float fx, float fy) const { return min + (max - min) * glm::vec2(fx, fy); }
};

// Where the layout puts a menu element at the given window size, worked out headless.
ScreenRect LayoutOf(const char* name, int width, int height) {
    engine::EngineOptions options = HeadlessOptions();
    engine::Engine engine(options);
    engine.SetScreenSize(width, height);
    content::RegisterAll(engine);
    engine.LoadSceneNow("mainmenu");
    engine.RunFrames(2);
    engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    auto corners = engine::RectTransform::Of(go)->worldCorners();
    return {glm::vec2(corners[0]), glm::vec2(corners[2])};
}

}  // namespace

TEST(MainMenuWindow, RendersTheTitleAndButtonsWhereTheLayoutPutsThem) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Picture picture;
    ASSERT_TRUE(TakeScreenshot("--frames 60", "mainmenu.png", picture));
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The play button: its cyan face left of the label, dark ink where the label is.
    ScreenRect play = LayoutOf("PlayButton", 540, 960);
    glm::vec3 face = picture.At(play.At(0.12f, 0.5f));
    EXPECT_GT(face.b, 200.0f);
    EXPECT_GT(face.g, 150.0f);
    EXPECT_LT(face.r, 120.0f);
    int ink = 0;
    for (float fx = 0.35f; fx < 0.65f; fx += 0.01f) ink += Luminance(picture.At(play.At(fx, 0.5f))) < 80.0f;
    EXPECT_GT(ink, 3) << "the PLAY label is drawn over the button";

    // The title: white glyphs across the middle of its rectangle, dark sky just below it.
    ScreenRect title = LayoutOf("Title", 540, 960);
    int white = 0;
    for (float fx = 0.1f; fx < 0.9f; fx += 0.005f)
        white += Luminance(picture.At(title.At(fx, 0.5f))) > 200.0f;
    EXPECT_GT(white, 20);
    glm::vec3 below = picture.At(title.At(0.1f, -0.6f));
    EXPECT_LT(Luminance(below), 120.0f);

    EXPECT_GT(DistinctPixels(picture), 1000) << "not one flat colour";
}
