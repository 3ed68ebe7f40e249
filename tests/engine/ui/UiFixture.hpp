#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace ui_test {

inline engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.seed = 1;
    return o;
}

// A headless engine with a 540 x 960 window (half the reference resolution: scale factor 0.5), and
// helpers to build UI in it.
class UiTest : public ::testing::Test {
protected:
    UiTest() { engine.SetScreenSize(540, 960); }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A rectangle pinned at one anchor point with the pivot at the same fraction: `position` is the offset
    // of that corner (or centre) from the same point of the parent.
    engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }

    engine::Engine engine{Options()};
};

inline void ExpectRect(const engine::RectTransform::Rect& r, glm::vec2 min, glm::vec2 max,
                       float eps = 1e-3f) {
    EXPECT_NEAR(r.min.x, min.x, eps);
    EXPECT_NEAR(r.min.y, min.y, eps);
    EXPECT_NEAR(r.max.x, max.x, eps);
    EXPECT_NEAR(r.max.y, max.y, eps);
}

}  // namespace ui_test
