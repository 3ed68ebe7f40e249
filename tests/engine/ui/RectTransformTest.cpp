/*
 * Checks how a RectTransform works out its rectangle from anchors, pivot, anchoredPosition and
 * sizeDelta, and how nesting, the offset setters and localScale change it. The tests set fields on
 * objects below a canvas and read rect() back straight away, with no layout call in between.
 * Rectangles are in canvas pixels from the canvas's lower left, with y upwards, while
 * worldCorners() gives window pixels for these screen-space canvases.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::RectTransform;
using ui_test::ExpectRect;

namespace {

class RectTransformLayout : public ui_test::UiTest {};

}  // namespace

TEST_F(RectTransformLayout, AnchorsPivotAndSizePlaceTheRectangleInTheCanvas) {
    // The canvas is 1080 x 1920 canvas pixels at this window size.
    struct Case {
        const char* what;
        // Each function gets a new RectTransform and sets only what its case needs; the rest keeps
        // its defaults, which put both anchors and pivot at the centre.
        std::function<void(RectTransform&)> set;
        glm::vec2 min, max;
    };
    const Case cases[] = {
        {"centred by default",
         [](RectTransform& r) {
             r.sizeDelta = {200, 100};
         },
         {440, 910},
         {640, 1010}},
        {"bottom left corner",
         [](RectTransform& r) {
             r.anchorMin = r.anchorMax = r.pivot = {0, 0};
             r.anchoredPosition = {10, 20};
             r.sizeDelta = {100, 50};
         },
         {10, 20},
         {110, 70}},
        {"top right corner, inset",
         [](RectTransform& r) {
             r.anchorMin = r.anchorMax = r.pivot = {1, 1};
             r.anchoredPosition = {-10, -10};
             r.sizeDelta = {100, 100};
         },
         {970, 1810},
         {1070, 1910}},
        {"pivot away from the anchor",
         [](RectTransform& r) {
             // The anchor (540, 0) plus the position (0, 300) puts the pivot point at (540, 300).
             // Pivot (0, 1) makes that the top left corner, so the rectangle runs right and down
             // from it.
             r.anchorMin = r.anchorMax = {0.5f, 0};
             r.pivot = {0, 1};
             r.anchoredPosition = {0, 300};
             r.sizeDelta = {100, 100};
         },
         {540, 200},
         {640, 300}},
        {"stretched with insets",
         [](RectTransform& r) {
             r.Stretch({20, 30}, {-20, -30});
         },
         {20, 30},
         {1060, 1890}},
        {"top bar stretched across",
         [](RectTransform& r) {
             // Where the anchors differ, sizeDelta adds to the span between them: 1080 - 40 = 1040
             // wide, centred on 540. In y they coincide, so 200 is the height itself, below a top
             // edge at 1920 - 50 = 1870.
             r.anchorMin = {0, 1};
             r.anchorMax = {1, 1};
             r.pivot = {0.5f, 1};
             r.anchoredPosition = {0, -50};
             r.sizeDelta = {-40, 200};
         },
         {20, 1670},
         {1060, 1870}},
        {"anchors spanning a band, size from them",
         [](RectTransform& r) {
             // The anchors alone give the edges: 0.25 and 0.75 of 1080 are 270 and 810, 0.5 and
             // 0.75 of 1920 are 960 and 1440.
             r.anchorMin = {0.25f, 0.5f};
             r.anchorMax = {0.75f, 0.75f};
             r.sizeDelta = {0, 0};
         },
         {270, 960},
         {810, 1440}},
    };
    auto* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The objects stay under one canvas from case to case, as siblings have no effect on each
        // other's rectangle.
        auto* go = engine::GameObject::Create(c.what, canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        c.set(*rt);
        ExpectRect(rt->rect(), c.min, c.max);
        // Window pixels are canvas pixels at the scale factor (0.5 here).
        auto corners = rt->worldCorners();
        EXPECT_NEAR(corners[0].x, c.min.x * 0.5f, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.max.y * 0.5f, 1e-3f);
    }
}

TEST_F(RectTransformLayout, ChildrenLayOutInTheNearestRectangleAbove) {
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {100, 200}, {400, 300});
    // An object without a RectTransform in between passes its parent's rectangle through.
    auto* group = engine::GameObject::Create("Group", panel->transform());
    auto* child = engine::GameObject::Create("Child", group->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // The panel spans 100..500 x 200..500, so insets of 10 leave 110..490 x 210..490.
    rt->Stretch({10, 10}, {-10, -10});
    ExpectRect(rt->rect(), {110, 210}, {490, 490});
    EXPECT_EQ(rt->canvas(), canvas);

    // Layout ignores the Transform's position.
    child->transform()->localPosition = {500, 500, 0};
    ExpectRect(rt->rect(), {110, 210}, {490, 490});
}

TEST_F(RectTransformLayout, OffsetSettersMoveOneCornerAndKeepTheOther) {
    auto* canvas = MakeCanvas();
    auto* rt =
        MakeRect("R", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100})->GetComponent<RectTransform>();
    rt->pivot = {0.25f, 0.75f};  // uneven pivot: both setters must still keep the far corner
    RectTransform::Rect before = rt->rect();

    // The rectangle starts as 490..690 x 885..985. Growing it by (50, 20) with the lower left
    // fixed moves the pivot point by (0.25 * 50, 0.75 * 20) = (12.5, 15), so the setter has to
    // change the position as well as the size.
    rt->SetOffsetMax(rt->offsetMax() + glm::vec2(50, 20));
    ExpectRect(rt->rect(), before.min, before.max + glm::vec2(50, 20));
    rt->SetOffsetMin(rt->offsetMin() - glm::vec2(30, 40));
    ExpectRect(rt->rect(), before.min - glm::vec2(30, 40), before.max + glm::vec2(50, 20));
}

TEST_F(RectTransformLayout, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    auto* canvas = MakeCanvas();
    auto* popup = MakeRect("Popup", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* corner = MakeRect("Corner", popup->transform(), {1, 1}, {0, 0}, {40, 40});
    auto* crt = corner->GetComponent<RectTransform>();
    ExpectRect(crt->rect(), {700, 1020}, {740, 1060});

    popup->transform()->localScale = {0.5f, 0.5f, 1};  // half grown, about the centre (540, 960)
    ExpectRect(popup->GetComponent<RectTransform>()->rect(), {440, 910}, {640, 1010});
    // The child shrinks with its parent, from 40 to 20 on a side, and stays in the popup's top
    // right corner, now at (640, 1010).
    ExpectRect(crt->rect(), {620, 990}, {640, 1010});
    // The size it is laid out at (what a label wraps in) does not animate.
    EXPECT_EQ(crt->size(), glm::vec2(40, 40));

    // Scales multiply down the hierarchy: 0.5 * 2 = 1, so the child covers 40 x 40 again, grown
    // left and down from the fixed corner.
    corner->transform()->localScale = {2, 2, 1};  // about its own pivot, its top right corner
    ExpectRect(crt->rect(), {600, 970}, {640, 1010});
}
