#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class Canvas;
class GameObject;

// Where a UI object sits inside its parent's rectangle, in canvas pixels. Lives beside the object's
// Transform: the layout comes from anchors, pivot, anchoredPosition and sizeDelta, never from the
// Transform's position; only the Transform's localScale is honoured (about the pivot, for pop-in and
// pulse animations). The parent is the nearest RectTransform up the hierarchy; the canvas object carries
// the top one, which the canvas sizes to the screen (or to its own sizeDelta in world space).
class RectTransform : public Component {
public:
    // An axis-aligned rectangle in canvas pixels, y up.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const { return max - min; }
        glm::vec2 center() const { return (min + max) * 0.5f; }
        float width() const { return max.x - min.x; }
        float height() const { return max.y - min.y; }
        bool Contains(const glm::vec2& p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    // A laid-out rectangle and the scale animations above it: a point of the layout is drawn at
    // offset + scale * point (canvas pixels).
    struct Placement {
        Rect layout;
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 Map(const glm::vec2& p) const { return offset + scale * p; }
        // The layout rectangle as drawn.
        Rect drawn() const {
            glm::vec2 a = Map(layout.min), b = Map(layout.max);
            return {glm::min(a, b), glm::max(a, b)};
        }
    };

    // Fractions of the parent's rectangle the corners hang from; equal anchors pin a point.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // The point (fraction of this rectangle) that anchoredPosition places and localScale scales about.
    glm::vec2 pivot{0.5f};
    // The pivot's offset from the anchor point (the anchors' rectangle interpolated by the pivot).
    glm::vec2 anchoredPosition{0.0f};
    // This rectangle's size minus the anchors' rectangle's size.
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // On a screen-space canvas's child: laid out in the whole canvas, to the screen's very edges, rather
    // than in the part the notch, rounded corners and home indicator leave clear. For what is meant to cover
    // the screen (a backdrop, a shade), never for anything to read or press.
    bool ignoresSafeArea = false;

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);

    void Awake() override;

    // Offset of the lower-left corner from the lower-left anchor.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    // Offset of the upper-right corner from the upper-right anchor.
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    // Move one corner, keeping the other where it is.
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);
    // Fills the parent, inset by the offsets (offsetMin from the lower left, offsetMax from the upper right:
    // negative values inset).
    void Stretch(const glm::vec2& offsetMin = glm::vec2(0.0f), const glm::vec2& offsetMax = glm::vec2(0.0f));

    // Where this rectangle is drawn, in canvas pixels from the canvas's lower left, scale animations
    // included.
    Rect rect() const;
    // Width and height as laid out, before any scale animation.
    glm::vec2 size() const { return placement().layout.size(); }
    // Lower left, upper left, upper right, lower right: window pixels for a screen-space canvas, world
    // units for a world-space one.
    std::array<glm::vec3, 4> worldCorners() const;

    // The layout of this rectangle, worked out from the canvas down.
    Placement placement() const;
    // The layout of this rectangle inside a parent's; `extraScale` multiplies the Transform's localScale
    // (a pressed button's shrink).
    Placement PlaceIn(const Placement& parent, float extraScale = 1.0f) const;

    // The nearest canvas at or above this object, or nullptr.
    Canvas* canvas() const;

    // The layout of any object: through its RectTransform, passing its parent's through when it has none.
    // Outside every canvas the parent is the window.
    static Placement PlacementOf(const GameObject* object);
};

}  // namespace engine
