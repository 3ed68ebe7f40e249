/*
 * Checks the batches that CollectUi builds from the live canvases: one batch for each visible
 * canvas, holding quads in drawing order. The tests lay out images and texts, collect, and compare
 * positions, textures, corner radii and flags on the quads. Screen-space quads come out in window
 * pixels, world-space quads in canvas pixels along with a matrix. Most tests give every image its
 * own red value, so a list of reds shows both which elements were drawn and in what order.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDraw.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::GameObject;
using engine::Image;

namespace {

class CollectUiTest : public ui_test::UiTest {
protected:
    // The red value serves as the image's tag in the collected quads; the other channels stay at
    // 1, so the image is opaque unless a test changes its alpha.
    Image* MakeImage(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, float red) {
        auto* image = MakeRect(name, parent, anchor, position, size)->AddComponent<Image>();
        image->color = {red, 1, 1, 1};
        return image;
    }
    // Returns the tags in quad order. Tests compare them exactly, which works because the colour
    // reaches the quad unchanged.
    static std::vector<float> Reds(const engine::UiBatch& batch) {
        std::vector<float> reds;
        for (const auto& q : batch.quads) reds.push_back(q.color.r);
        return reds;
    }
};

}  // namespace

TEST_F(CollectUiTest, DrawsParentsBeforeChildrenAndSiblingsInOrder) {
    auto* canvas = MakeCanvas();
    // The tags rise in the expected order, a depth-first walk: A, then A1, then A2 with its child
    // A2a, and only then B. Drawing level by level would put B before A2a and fail.
    auto* a = MakeImage("A", canvas->transform(), {0, 0}, {0, 0}, {500, 500}, 0.1f);
    MakeImage("A1", a->transform(), {0, 0}, {0, 0}, {100, 100}, 0.2f);
    auto* a2 = MakeImage("A2", a->transform(), {0, 0}, {200, 0}, {100, 100}, 0.3f);
    MakeImage("A2a", a2->transform(), {0, 0}, {0, 0}, {50, 50}, 0.4f);
    auto* b = MakeImage("B", canvas->transform(), {1, 1}, {0, 0}, {100, 100}, 0.5f);
    auto* label = b->gameObject()->AddComponent<engine::Text>();  // a text on the same object comes after it
    label->text = "B";
    label->color = {0.6f, 1, 1, 1};

    auto batches = engine::CollectUi(engine);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_FALSE(batches[0].worldSpace);
    EXPECT_EQ(Reds(batches[0]), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
}

TEST_F(CollectUiTest, ScreenSpaceQuadsAreInWindowPixels) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {10, 20}, {100, 50}, 1);
    panel->cornerRadius = 20;
    auto picture = std::make_shared<engine::RenderTexture>(256, 256);
    auto icon = std::make_shared<engine::Texture2D>(8, 8);
    auto* model = MakeImage("Model", canvas->transform(), {1, 1}, {0, 0}, {200, 200}, 1);
    model->renderTexture = picture;
    auto* badge = MakeImage("Badge", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {40, 40}, 1);
    badge->texture = icon;
    // A part of the texture, so that a quad which always used the full range would be noticed.
    badge->uvRect = {0.5f, 0, 1, 0.5f};

    // The last size has another shape but also scale 1, since its width and height ratios cancel
    // out. It shows that anchored elements follow the window's edges and not the reference size.
    for (auto [w, h, scale] :
         {std::tuple{540, 960, 0.5f}, std::tuple{1080, 1920, 1.0f}, std::tuple{1920, 1080, 1.0f}}) {
        SCOPED_TRACE(w);
        engine.SetScreenSize(w, h);
        // The batch list is a temporary, so the quads are copied out of it before it goes away.
        auto quads = engine::CollectUi(engine).at(0).quads;
        ASSERT_EQ(quads.size(), 3u);
        // At scale 0.5 the panel's 10..110 x 20..70 becomes 5..55 x 10..35, and its corner radius
        // of 20 becomes 10.
        EXPECT_EQ(quads[0].min, glm::vec2(10, 20) * scale);
        EXPECT_EQ(quads[0].max, glm::vec2(110, 70) * scale);
        EXPECT_FLOAT_EQ(quads[0].cornerRadius, 20 * scale);
        EXPECT_EQ(quads[0].texture, nullptr);
        // Model is anchored to the top right without an inset, so its upper corner is the window
        // size itself.
        EXPECT_EQ(quads[1].max, glm::vec2(w, h));
        EXPECT_EQ(quads[1].renderTexture, picture);
        EXPECT_EQ(quads[2].texture, icon);
        EXPECT_EQ(quads[2].uv, badge->uvRect);
        EXPECT_EQ((quads[2].min + quads[2].max) * 0.5f, glm::vec2(w, h) * 0.5f);
    }
}

TEST_F(CollectUiTest, HiddenThingsAreLeftOut) {
    auto* canvas = MakeCanvas();
    auto* off = MakeImage("Off", canvas->transform(), {0, 0}, {0, 0}, {10, 10}, 0.1f);
    off->SetEnabled(false);  // only the image itself: its children still draw
    MakeImage("UnderOff", off->transform(), {0, 0}, {0, 0}, {10, 10}, 0.2f);
    auto* inactive = MakeImage("Inactive", canvas->transform(), {0, 0}, {0, 0}, {10, 10}, 0.3f);
    MakeImage("UnderInactive", inactive->transform(), {0, 0}, {0, 0}, {10, 10}, 0.4f);
    // Deactivating the object takes its whole subtree along, unlike disabling just the image
    // above.
    inactive->gameObject()->SetActive(false);
    // Zero alpha is enough to leave an image out, though its object and component are both active.
    MakeImage("Clear", canvas->transform(), {0, 0}, {0, 0}, {10, 10}, 0.5f)->color.a = 0;
    MakeImage("Shown", canvas->transform(), {0, 0}, {0, 0}, {10, 10}, 0.6f);
    auto* hidden = MakeCanvas("Hidden");
    MakeImage("OnHidden", hidden->transform(), {0, 0}, {0, 0}, {10, 10}, 0.7f);
    hidden->SetEnabled(false);

    auto batches = engine::CollectUi(engine);
    // The disabled canvas gives no batch at all, not an empty one.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(Reds(batches[0]), (std::vector<float>{0.2f, 0.6f}));
}

TEST_F(CollectUiTest, BatchesComeWorldFirstThenBySortingOrder) {
    auto* front = MakeCanvas("Front", 10);
    MakeImage("F", front->transform(), {0, 0}, {0, 0}, {10, 10}, 0.1f);
    auto* back = MakeCanvas("Back", -2);
    MakeImage("B", back->transform(), {0, 0}, {0, 0}, {10, 10}, 0.2f);
    auto* kept = MakeCanvas("Kept", 0);
    MakeImage("K", kept->transform(), {0, 0}, {0, 0}, {10, 10}, 0.3f);
    // A canvas kept across scene loads is still sorted among the others: its order 0 falls between
    // -2 and 10.
    kept->gameObject()->DontDestroyOnLoad();

    auto* world = MakeCanvas("World");
    world->renderMode = engine::Canvas::RenderMode::WorldSpace;
    // A world-space canvas takes its size from here, and the image's position below depends on it.
    world->GetComponent<engine::RectTransform>()->sizeDelta = {400, 200};
    world->transform()->localPosition = {0, 5, 0};
    world->transform()->localScale = glm::vec3(0.01f);
    MakeImage("W", world->transform(), {1, 1}, {0, 0}, {100, 50}, 0.4f);

    auto batches = engine::CollectUi(engine);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_TRUE(batches[0].worldSpace);
    EXPECT_EQ(Reds(batches[0]), std::vector<float>{0.4f});
    EXPECT_EQ(Reds(batches[1]), std::vector<float>{0.2f});
    EXPECT_EQ(Reds(batches[2]), std::vector<float>{0.3f});
    EXPECT_EQ(Reds(batches[3]), std::vector<float>{0.1f});
    EXPECT_EQ(batches[3].sortingOrder, 10);

    // World-space quads are in canvas pixels from the canvas's lower left; the matrix takes them to the
    // world.
    const auto& q = batches[0].quads[0];
    // The image fills the top right 100 x 50 of the 400 x 200 canvas. That corner lies (200, 100)
    // pixels from the centre, or (2, 1) units at 0.01, and the centre is at (0, 5), which gives
    // (2, 6).
    EXPECT_EQ(q.min, glm::vec2(300, 150));
    EXPECT_EQ(q.max, glm::vec2(400, 200));
    glm::vec3 corner = batches[0].canvasToWorld * glm::vec4(q.max, 0, 1);
    EXPECT_NEAR(corner.x, 2.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 6.0f, 1e-4f);
}

TEST_F(CollectUiTest, ScaleAnimationsShrinkQuadsAboutThePivot) {
    auto* canvas = MakeCanvas();
    auto* popup = MakeImage("Popup", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 400}, 0.1f);
    popup->cornerRadius = 40;
    MakeImage("Close", popup->transform(), {1, 1}, {0, 0}, {80, 80}, 0.2f);
    popup->transform()->localScale = glm::vec3(0.5f);

    // Canvas scale and localScale multiply to 0.25. The popup's radius of 40 becomes 10, and its
    // child's 80 pixels become 20, still in the popup's top right corner.
    auto quads = engine::CollectUi(engine).at(0).quads;
    ASSERT_EQ(quads.size(), 2u);
    // The popup, 400 canvas pixels wide, shows 100 window pixels wide around the window's centre.
    EXPECT_EQ(quads[0].min, glm::vec2(220, 430));
    EXPECT_EQ(quads[0].max, glm::vec2(320, 530));
    EXPECT_FLOAT_EQ(quads[0].cornerRadius, 10.0f);
    EXPECT_EQ(quads[1].min, glm::vec2(300, 510));
    EXPECT_EQ(quads[1].max, glm::vec2(320, 530));
}

TEST_F(CollectUiTest, OnlyAPlainColourOverTheWholeScreenCanvasIsAVeilForTheWholeWindow) {
    // A canvas 1080 x 1920 canvas pixels: the window (540 x 960) at the fixture's scale of 0.5.
    struct Case {
        const char* name;
        glm::vec2 size;
        // The first three choose how the case is set up; veil is the expected fillsWindow.
        bool textured, rounded, worldSpace, veil;
    };
    // Each case after the first changes one thing that must clear the flag. The short one ends at
    // 1918 * 0.5 = 959, one window pixel below the top.
    const Case cases[] = {
        {"a panel's shade", {1080, 1920}, false, false, false, true},
        {"a picture over all of it", {1080, 1920}, true, false, false, false},
        {"rounded corners", {1080, 1920}, false, true, false, false},
        {"a pixel short of the top", {1080, 1918}, false, false, false, false},
        {"a world-space canvas", {1080, 1920}, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* canvas = MakeCanvas(c.name);
        if (c.worldSpace) {
            canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
            // Gives the world-space canvas the same size, so the image covers it completely and
            // only the render mode differs from the first case.
            engine::RectTransform::Of(canvas->gameObject())->sizeDelta = {1080, 1920};
        }
        Image* image = MakeImage("Shade", canvas->transform(), {0, 0}, {0, 0}, c.size, 0.0f);
        if (c.textured) image->texture = std::make_shared<engine::Texture2D>(4, 4);
        if (c.rounded) image->cornerRadius = 20.0f;
        auto batches = engine::CollectUi(engine);
        ASSERT_EQ(batches.size(), 1u);
        ASSERT_EQ(batches[0].quads.size(), 1u);
        EXPECT_EQ(batches[0].quads[0].fillsWindow, c.veil);
        // The canvas must be gone before the next case, which expects exactly one batch.
        GameObject::DestroyImmediate(canvas->gameObject());
    }
}
