/*
 * Checks how a canvas turns the window size into a scale factor, where screen-space and
 * world-space canvases sit, in what order canvases are gathered for drawing, and which of them a
 * raycast can see. Each test builds a small hierarchy through the shared fixture, then reads the
 * result back from the canvas, its RectTransform, Canvas::Gather or Canvas::Raycast. The expected
 * numbers rest on a 1080 x 1920 reference size and on a 540 x 960 window, unless a test sets
 * another screen size.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::Canvas;
using engine::RectTransform;

namespace {

class CanvasScaling : public ui_test::UiTest {};

}  // namespace

TEST_F(CanvasScaling, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    // The ratios width / 1080 and height / 1920 are blended by match: 0 takes the width's alone, 1
    // the height's alone, and 0.5 the square root of their product.
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 0.5f},     // the default window: half the reference
        {1080, 1920, 0.5f, 1.0f},   // the reference itself
        {1920, 1080, 0.5f, 1.0f},   // landscape: 16/9 wider, 9/16 shorter, geometric mean 1
        {1080, 1080, 0.5f, 0.75f},  // square: sqrt(1 * 0.5625)
        {1920, 1080, 0.0f, 1920.0f / 1080.0f},
        {1920, 1080, 1.0f, 1080.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        engine.SetScreenSize(c.width, c.height);
        auto* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The canvas size is the window divided by the scale, so 1080 x 1080 at 0.75 gives 1440 x
        // 1440 canvas pixels.
        EXPECT_NEAR(canvas->size().x, float(c.width) / c.scale, 1e-2f);
        EXPECT_NEAR(canvas->size().y, float(c.height) / c.scale, 1e-2f);

        // Something pinned to a corner stays in that corner of the window at any size and shape.
        auto* rt = MakeRect("TopRight", canvas->transform(), {1, 1}, {-10, -10}, {100, 100})
                       ->GetComponent<RectTransform>();
        // Corner 0 is the lower left and corner 2 the upper right. The inset of 10 plus the width
        // of 100 puts the left edge 110 canvas pixels from the window's right side, which is 55
        // window pixels at scale 0.5.
        auto corners = rt->worldCorners();
        EXPECT_NEAR(corners[2].x, float(c.width) - 10 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[2].y, float(c.height) - 10 * c.scale, 1e-2f);
        EXPECT_NEAR(corners[0].x, float(c.width) - 110 * c.scale, 1e-2f);
        // Each case makes a new canvas, so the finished one is switched off before the next.
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(CanvasScaling, TheCanvasObjectCarriesARectTransformSpanningTheWindow) {
    auto* canvas = MakeCanvas();
    auto* rt = canvas->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    ui_test::ExpectRect(rt->rect(), {0, 0}, {1080, 1920});
    // Its own values (and the canvas object's Transform) do not move a screen-space canvas.
    rt->sizeDelta = {10, 10};
    canvas->transform()->localPosition = {300, 300, 0};
    ui_test::ExpectRect(rt->rect(), {0, 0}, {1080, 1920});
    // With the default match the scale here is 0.75, and 1080 / 0.75 = 1440 each way. The same
    // RectTransform follows the new window size without being touched.
    engine.SetScreenSize(1080, 1080);
    ui_test::ExpectRect(rt->rect(), {0, 0}, {1440, 1440});
}

TEST_F(CanvasScaling, WorldSpaceCanvasMapsCanvasPixelsThroughItsTransform) {
    auto* canvas = MakeCanvas("Board");
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    auto* rt = canvas->GetComponent<RectTransform>();
    // In world space the roles turn round: sizeDelta now sets the canvas size, the Transform
    // places it, and the window no longer scales it.
    rt->sizeDelta = {400, 200};
    canvas->transform()->localPosition = {1, 2, 3};
    canvas->transform()->localScale = glm::vec3(0.01f);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);

    // Canvas pixels count from the lower left, while the Transform's position marks the centre. At
    // 0.01 the half size is 2 x 1 units, so the corners are (1 - 2, 2 - 1) and (1 + 2, 2 + 1).
    glm::mat4 m = canvas->canvasToWorld();
    glm::vec3 lowerLeft = m * glm::vec4(0, 0, 0, 1), upperRight = m * glm::vec4(400, 200, 0, 1);
    EXPECT_NEAR(lowerLeft.x, -1.0f, 1e-4f);
    EXPECT_NEAR(lowerLeft.y, 1.0f, 1e-4f);
    EXPECT_NEAR(upperRight.x, 3.0f, 1e-4f);
    EXPECT_NEAR(upperRight.y, 3.0f, 1e-4f);
    EXPECT_NEAR(upperRight.z, 3.0f, 1e-4f);

    // A child's corners come out in world units.
    auto* label = MakeRect("Label", canvas->transform(), {1, 1}, {0, 0}, {100, 50});
    // The label hangs from the canvas's top right corner at (3, 3) and measures 1 x 0.5 units, so
    // its lower left is (2, 2.5).
    auto corners = label->GetComponent<RectTransform>()->worldCorners();
    EXPECT_NEAR(corners[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 2.5f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 3.0f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 3.0f, 1e-4f);
}

TEST_F(CanvasScaling, LayersComeInDrawingOrderAndSkipHiddenCanvases) {
    auto* top = MakeCanvas("Top", 5);
    auto* bottom = MakeCanvas("Bottom", -1);
    MakeCanvas("Tie", 5);  // same order as Top, made later: drawn after it
    auto* world = MakeCanvas("World");
    world->renderMode = Canvas::RenderMode::WorldSpace;
    // A nested canvas draws right after its parent unless it overrides the order.
    auto* nested = MakeCanvas("Nested", -7);
    // Its own -7 would put it ahead of Bottom; as a child it follows Top instead, even before Tie.
    nested->transform()->SetParent(top->transform(), false);
    auto* overriding = MakeCanvas("Overriding", 2);
    // With the override its 2 counts, so it lands after Kept at 1 and not right behind its parent.
    overriding->overrideSorting = true;
    overriding->transform()->SetParent(bottom->transform(), false);
    auto* hidden = MakeCanvas("Hidden", 9);
    hidden->SetEnabled(false);
    auto* kept = MakeCanvas("Kept", 1);
    kept->gameObject()->DontDestroyOnLoad();

    std::vector<std::string> names;
    for (const auto& layer : Canvas::Gather(engine)) names.push_back(layer.canvas->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"World", "Bottom", "Kept", "Overriding", "Top", "Nested", "Tie"}));
}

TEST_F(CanvasScaling, CanvasesDeepInOtherHierarchiesComeInHierarchyOrderNotCreationOrder) {
    auto* first = engine::GameObject::Create("FirstRoot");
    auto* second = engine::GameObject::Create("SecondRoot");
    auto* middle = engine::GameObject::Create("Middle", first->transform());
    // The canvases are made in the reverse of the expected order, so sorting by creation would
    // fail. The walk is depth first: Middle's subtree comes before its later sibling, and
    // FirstRoot's before SecondRoot's.
    MakeCanvas("UnderSecond")->transform()->SetParent(second->transform(), false);
    MakeCanvas("AfterMiddle")->transform()->SetParent(first->transform(), false);
    MakeCanvas("InMiddle")->transform()->SetParent(middle->transform(), false);

    std::vector<std::string> names;
    for (const auto& layer : Canvas::Gather(engine)) names.push_back(layer.canvas->name());
    EXPECT_EQ(names, (std::vector<std::string>{"InMiddle", "AfterMiddle", "UnderSecond"}));
}

TEST_F(CanvasScaling, TheHitTestSeesCanvasesAsTheyComeAndGo) {
    auto* holder = engine::GameObject::Create("Holder");
    auto* canvas = MakeCanvas();
    // Held separately because a later step destroys the canvas component while its object lives on
    // to receive a new one.
    engine::GameObject* canvasObject = canvas->gameObject();
    canvasObject->transform()->SetParent(holder->transform(), false);
    auto* panel = MakeRect("Panel", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel->AddComponent<engine::Image>();
    // The centre of the 540 x 960 window; at scale 0.5 the panel covers 220..320 x 430..530 around
    // it.
    const glm::vec2 middle{270, 480};

    struct Step {
        const char* what;
        std::function<void()> action;
        bool hit;
    };
    // The steps run in order on the same objects, each starting from the state the last one left.
    // Capturing by reference lets the final step replace the destroyed canvas pointer.
    const Step steps[] = {
        {"shown", [] {}, true},
        {"canvas disabled", [&] { canvas->SetEnabled(false); }, false},
        {"canvas enabled again", [&] { canvas->SetEnabled(true); }, true},
        {"holder deactivated", [&] { holder->SetActive(false); }, false},
        {"holder reactivated", [&] { holder->SetActive(true); }, true},
        {"canvas destroyed", [&] { engine::Object::DestroyImmediate(canvas); }, false},
        {"a new canvas on the same object", [&] { canvas = canvasObject->AddComponent<Canvas>(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action();
        EXPECT_EQ(Canvas::Raycast(engine, middle), step.hit ? panel : nullptr);
    }
}
