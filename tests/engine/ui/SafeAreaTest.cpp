// The screen's safe area: a screen-space canvas lays its content out clear of the margins a notch, rounded
// corners or a home indicator take, while a backdrop marked to ignore them still runs to the window's edges
// (and stays a veil the renderer spreads over the whole window). Only the part of a margin that reaches into
// the game area counts: a landscape window's side notch lies beside the portrait strip.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiDraw.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::Canvas;
using engine::RectTransform;
using engine::ScreenInsets;

namespace {

class SafeArea : public ui_test::UiTest {
protected:
    // Window pixels, from the game area's lower left.
    static RectTransform::Rect OnScreen(engine::GameObject* object) {
        auto corners = object->GetComponent<RectTransform>()->worldCorners();
        return {glm::vec2(corners[0]), glm::vec2(corners[2])};
    }

    // The drawn rectangle of an element as the canvas walk lays it out, in window pixels.
    static RectTransform::Rect Gathered(engine::Engine& engine, engine::GameObject* object) {
        for (const Canvas::Layer& layer : Canvas::Gather(engine)) {
            for (const Canvas::Element& element : layer.elements) {
                if (element.object != object) continue;
                const float scale = layer.canvas->scaleFactor();
                RectTransform::Rect r = element.drawn.drawn();
                return {r.min * scale, r.max * scale};
            }
        }
        ADD_FAILURE() << "not gathered: " << object->name;
        return {};
    }
};

}  // namespace

TEST_F(SafeArea, ContentKeepsClearOfTheInsetsAndBackdropsRunToTheEdges) {
    struct Case {
        const char* name;
        glm::ivec2 window;
        ScreenInsets insets;
        // What reaches into the game area, window pixels.
        ScreenInsets inside;
        glm::ivec2 area;
    };
    const Case cases[] = {
        {"desktop: no insets", {540, 960}, {}, {}, {540, 960}},
        {"notch and home indicator", {540, 960}, {0, 0, 88, 34}, {0, 0, 88, 34}, {540, 960}},
        {"rounded corners all round", {540, 960}, {12, 20, 30, 40}, {12, 20, 30, 40}, {540, 960}},
        // 1920 x 1080: the strip is 608 wide at x 656; a 700 px margin reaches 44 px into it, 60 px none.
        {"sideways window, side notches", {1920, 1080}, {700, 60, 0, 21}, {44, 0, 0, 21}, {608, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.SetWindowSize(c.window.x, c.window.y);
        engine.SetSafeAreaInsets(c.insets);
        ASSERT_EQ(engine.gameArea().width, c.area.x);
        EXPECT_EQ(engine.gameAreaInsets(), c.inside);

        Canvas* canvas = MakeCanvas("Canvas" + std::string(c.name));
        const float scale = canvas->scaleFactor();
        const glm::vec2 area(c.area);
        const glm::vec2 low(float(c.inside.left), float(c.inside.bottom));
        const glm::vec2 high = area - glm::vec2(float(c.inside.right), float(c.inside.top));
        // A button pinned 10 canvas pixels in from each corner, and a bar stretched along the top.
        const glm::vec2 anchors[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        std::vector<engine::GameObject*> pinned;
        for (glm::vec2 anchor : anchors) {
            const glm::vec2 inward = glm::vec2(10.0f) - anchor * 20.0f;
            pinned.push_back(MakeRect("Pinned", canvas->transform(), anchor, inward, {100, 60}));
        }
        auto* bar = engine::GameObject::Create("Bar", canvas->transform());
        auto* barRect = bar->AddComponent<RectTransform>();
        barRect->anchorMin = {0, 1};
        barRect->anchorMax = {1, 1};
        barRect->pivot = {0.5f, 1.0f};
        barRect->sizeDelta = {0, 80};
        bar->AddComponent<engine::Image>();
        // Two shades over the whole canvas, one told to ignore the safe area.
        engine::GameObject* shades[2];
        for (int bleeds = 0; bleeds < 2; ++bleeds) {
            shades[bleeds] = engine::GameObject::Create(bleeds ? "Bleeding" : "Inset", canvas->transform());
            auto* rt = shades[bleeds]->AddComponent<RectTransform>();
            rt->Stretch();
            rt->ignoresSafeArea = bleeds == 1;
            shades[bleeds]->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
        }

        for (size_t i = 0; i < pinned.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "corner " << i);
            const glm::vec2 corner = glm::mix(low, high, anchors[i]);
            const glm::vec2 size = glm::vec2(100, 60) * scale;
            const glm::vec2 min =
                corner + (glm::vec2(10.0f) - anchors[i] * 20.0f) * scale - anchors[i] * size;
            ui_test::ExpectRect(OnScreen(pinned[i]), min, min + size, 0.01f);
            ui_test::ExpectRect(Gathered(engine, pinned[i]), min, min + size, 0.01f);
        }
        const glm::vec2 barLow(low.x, high.y - 80 * scale);
        ui_test::ExpectRect(OnScreen(bar), barLow, high, 0.01f);
        ui_test::ExpectRect(Gathered(engine, bar), barLow, high, 0.01f);
        ui_test::ExpectRect(OnScreen(shades[0]), low, high, 0.01f);
        ui_test::ExpectRect(Gathered(engine, shades[0]), low, high, 0.01f);
        ui_test::ExpectRect(OnScreen(shades[1]), {0, 0}, area, 0.01f);
        ui_test::ExpectRect(Gathered(engine, shades[1]), {0, 0}, area, 0.01f);

        // Only the shade over the whole area is spread past its sides; the inset one is a plain panel
        // wherever there are insets.
        const bool insetInside = !(c.inside == ScreenInsets{});
        const std::vector<engine::UiBatch> batches = engine::CollectUi(engine);
        ASSERT_EQ(batches.size(), 1u);
        ASSERT_EQ(batches[0].quads.size(), 3u);  // the bar and the two shades
        EXPECT_EQ(batches[0].quads[1].fillsWindow, !insetInside) << "the inset shade";
        EXPECT_TRUE(batches[0].quads[2].fillsWindow) << "the shade that ignores the safe area";
        canvas->gameObject()->SetActive(false);
    }
}

TEST_F(SafeArea, WorldSpaceCanvasesAndTheCanvasItselfIgnoreTheInsets) {
    engine.SetSafeAreaInsets({30, 30, 90, 40});
    Canvas* screen = MakeCanvas("Screen");
    ui_test::ExpectRect(OnScreen(screen->gameObject()), {0, 0}, {540, 960}, 0.01f);

    Canvas* world = MakeCanvas("World");
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->GetComponent<RectTransform>()->sizeDelta = {400, 200};
    auto* label = MakeRect("Label", world->transform(), {0, 0}, {0, 0}, {50, 50});
    EXPECT_EQ(label->GetComponent<RectTransform>()->rect().min, glm::vec2(0.0f));
}
