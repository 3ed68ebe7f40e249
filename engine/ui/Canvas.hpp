#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Camera;
class Engine;

// The root of a piece of UI: everything below it with a RectTransform is laid out in its rectangle and
// drawn in hierarchy order (parents before children, siblings in order, later over earlier).
//
// Screen space: laid out at the reference resolution and scaled to the window, blending between matching
// the width and matching the height in log space (matchWidthOrHeight 0 = width, 1 = height, 0.5 = the
// geometric mean of the two ratios). Drawn over the scene, in increasing sortingOrder.
// World space: the canvas's RectTransform sizeDelta is its size in canvas pixels and its Transform places
// it in the world (the Transform's scale turns canvas pixels into world units). Drawn with the scene.
//
// A canvas under another canvas is laid out as an element of its parent but draws as a batch of its own
// (see overrideSorting). A disabled canvas hides everything below it, nested canvases included.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    Canvas() : Component(ComponentKind::Canvas) {}
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // A nested canvas draws right after its parent canvas unless this is set; then its own sortingOrder
    // places it among all screen-space canvases.
    bool overrideSorting = false;
    // World space: the camera the pointer looks through; Camera::main() when empty.
    Ref<Camera> worldCamera;

    // One UI object of a canvas, in drawing order, laid out. `drawn` includes a pressed button's shrink,
    // `hit` leaves it out so a press near an edge still ends inside.
    struct Element {
        GameObject* object = nullptr;
        RectTransform::Placement drawn;
        RectTransform::Placement hit;
    };
    // A canvas and its elements (nested canvases excluded: they are layers of their own).
    struct Layer {
        Canvas* canvas = nullptr;
        std::vector<Element> elements;
    };

    // Window pixels per canvas pixel for a screen-space canvas at a screen size.
    static float ScaleFactorFor(const glm::vec2& screen, const glm::vec2& reference, float match);

    // Gives the canvas object its RectTransform when it has none.
    void Awake() override;

    // Window pixels per canvas pixel (1 in world space); the root canvas decides for nested ones.
    float scaleFactor() const;
    // The sorting order it draws with: its own, or its parent canvas's when nested without overrideSorting.
    int renderOrder() const;
    // Whether the canvas (or the root canvas above it) is in world space.
    bool worldSpace() const;
    // The canvas's size in canvas pixels: the window divided by the scale factor in screen space, the
    // RectTransform's sizeDelta in world space.
    glm::vec2 size() const;
    // The canvas at the top of this one's chain (itself when it is not nested).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // World space: canvas pixels (origin at the rectangle's lower left) to world units.
    glm::mat4 canvasToWorld() const;
    // The rectangle a root canvas lays its children out in: in screen space, the canvas less the margins
    // the screen itself covers (Engine::gameAreaInsets), so nothing to read or press sits under a notch.
    RectTransform::Placement rootPlacement() const;
    // The whole canvas, margins included.
    RectTransform::Placement wholePlacement() const;
    // Where a root canvas lays out one of its children: the whole canvas for one that ignores the safe
    // area (a backdrop, a shade), rootPlacement() for the others.
    RectTransform::Placement placementFor(const RectTransform* child) const;

    // Every visible canvas with its visible elements, in drawing order: world-space canvases in hierarchy
    // order, then screen-space ones by renderOrder (hierarchy order on a tie).
    static std::vector<Layer> Gather(Engine& engine);
    // The topmost raycast target (Image or Text with raycastTarget, or an enabled Button) under a screen
    // point (window pixels from the bottom left), or nullptr. Screen-space canvases lie over world-space
    // ones; between world-space canvases the nearest hit wins.
    static GameObject* Raycast(Engine& engine, const glm::vec2& screenPoint);
    static GameObject* Raycast(const std::vector<Layer>& layers, const glm::vec2& screenPoint);
};

}  // namespace engine
