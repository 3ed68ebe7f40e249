/*
 * Computes where a UI rectangle lies from its anchors, pivot, offsets and scale. PlaceIn does one
 * step, from a parent's placement to the child's, and PlacementOf chains these steps by climbing
 * to the root canvas, or to the window when there is none, and applying them on the way back.
 * Rectangle queries repeat that climb on each call, so they follow a change at once but are not
 * free in deep hierarchies.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

RectTransform* RectTransform::Of(GameObject* object) {
    if (auto* existing = object->GetComponent<RectTransform>()) return existing;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // A UI component added first gives the object one; a second is ignored by the layout, so say so.
    if (GetComponent<RectTransform>() != this) {
        LogWarning("\"{}\" already has a RectTransform; the second one is ignored", name());
    }
}

void RectTransform::SetOffsetMin(const glm::vec2& value) {
    // With pivot 0.5, sizeDelta 100 and position 0 the offsets are -50 and 50. Setting the lower
    // one to -30 gives delta 20, sizeDelta 80 and position 10, and the upper offset is still 10 +
    // 40 = 50.
    glm::vec2 delta = value - offsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    glm::vec2 delta = value - offsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsetMin(min);
    SetOffsetMax(max);
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent, float extraScale) const {
    glm::vec2 parentSize = parent.layout.size();
    glm::vec2 anchorLow = parent.layout.min + anchorMin * parentSize;
    glm::vec2 anchorHigh = parent.layout.min + anchorMax * parentSize;
    glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    // In a parent 200 wide starting at 0, anchors 0 and 1, pivot 0.5 and sizeDelta -20 give size
    // 180 and pivot at 100, so the layout runs from 10 to 190.
    glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;

    Placement p;
    p.layout.min = pivotAt - size * pivot;
    p.layout.max = p.layout.min + size;
    // Scaling about the pivot, inside the parent's own scaling: parent.Map(pivot + s * (x - pivot)).
    glm::vec2 s = glm::vec2(transform()->localScale) * extraScale;
    p.scale = parent.scale * s;
    // Continuing that case with s = 0.5 under an unscaled parent, the offset is 50: the pivot at
    // 100 stays at 100 and the edge at 10 is drawn at 55.
    p.offset = parent.offset + parent.scale * pivotAt * (glm::vec2(1.0f) - s);
    return p;
}

RectTransform::Placement RectTransform::PlacementOf(const GameObject* object) {
    // Ends the recursion. A nested canvas does not stop here; it is placed like any other element.
    if (auto* c = object->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->wholePlacement();
    Transform* parent = object->transform()->parent();
    auto* rt = object->GetComponent<RectTransform>();
    Placement above;
    if (auto* c = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr; c && c->isRootCanvas()) {
        above = c->placementFor(rt);
    } else if (parent) {
        above = PlacementOf(parent->gameObject());
    } else {
        Engine& engine = Engine::Current();
        above.layout.max = glm::vec2(engine.screenWidth(), engine.screenHeight());
    }
    if (rt) return rt->PlaceIn(above);
    return above;
}

RectTransform::Placement RectTransform::placement() const { return PlacementOf(gameObject()); }

RectTransform::Rect RectTransform::rect() const { return placement().drawn(); }

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    glm::vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<glm::vec3, 4> out;
    Canvas* c = canvas();
    for (int i = 0; i < 4; ++i) {
        // Without a canvas the layout was worked out against the window, so its corners already
        // are window pixels.
        if (c && c->worldSpace()) {
            out[size_t(i)] = glm::vec3(c->rootCanvas()->canvasToWorld() * glm::vec4(corners[i], 0.0f, 1.0f));
        } else {
            out[size_t(i)] = glm::vec3(corners[i] * (c ? c->scaleFactor() : 1.0f), 0.0f);
        }
    }
    return out;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

}  // namespace engine
