/*
 * Turns the canvases of the scene into flat drawing layers and finds which object a pointer hits.
 * Gather picks the enabled canvases with none above them, walks down from each with Gatherer, and
 * puts the layers in drawing order. Raycast reads the screen-space layers of that list from the
 * front, then chooses among world-space ones by distance. Layout flows downwards: the root canvas
 * decides size and scale, its placement becomes the first rectangle, and RectTransform::PlaceIn
 * narrows it level by level. Nothing is cached, so a gathered list describes the scene as it was
 * at that moment and holds raw pointers into it.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Walks the scene once, collecting each visible canvas's elements in drawing order.
class Gatherer {
public:
    std::vector<Canvas::Layer> layers;

    // A layer of -1 means no canvas has been met yet. The layer is passed by value, so siblings
    // that follow a nested canvas still go to the parent's layer: with children A, canvas B and C
    // under a top canvas, A and C land in layer 0, B and what is below it in layer 1.
    void Visit(GameObject* object, int layer, const RectTransform::Placement& drawn,
               const RectTransform::Placement& hit) {
        if (!object->activeInHierarchy()) return;
        RectTransform::Placement ownDrawn = drawn, ownHit = hit;
        Canvas* top = nullptr;
        if (auto* canvas = object->GetComponent<Canvas>()) {
            // Returning here also skips the children, so a nested canvas that is itself enabled
            // stays hidden too.
            if (!canvas->enabled()) return;
            if (layer < 0) {
                top = canvas;
                // A top canvas takes its rectangle from itself; the placements passed in are
                // ignored, and so are the anchors of its own RectTransform.
                ownDrawn = ownHit = canvas->wholePlacement();
            } else {
                Place(object, ownDrawn, ownHit);
            }
            layers.push_back({canvas, {}});
            // Kept as an index because deeper visits push more layers, which may reallocate the
            // vector and leave a reference dangling.
            layer = int(layers.size()) - 1;
        } else if (layer >= 0) {
            Place(object, ownDrawn, ownHit);
        }
        if (layer >= 0) layers[size_t(layer)].elements.push_back({object, ownDrawn, ownHit});
        for (Transform* child : object->transform()->children()) {
            // A top canvas's children are laid out in the part of the screen left clear, unless they bleed.
            if (top) {
                const RectTransform::Placement inside =
                    top->placementFor(child->gameObject()->GetComponent<RectTransform>());
                Visit(child->gameObject(), layer, inside, inside);
            } else {
                Visit(child->gameObject(), layer, ownDrawn, ownHit);
            }
        }
    }

private:
    static void Place(GameObject* object, RectTransform::Placement& drawn, RectTransform::Placement& hit) {
        auto* rt = object->GetComponent<RectTransform>();
        if (!rt) return;  // passes its parent's rectangle through
        auto* button = object->GetComponent<Button>();
        // Only the drawn placement takes the pressed scale, and children inherit it from there, so
        // a label shrinks with its button while the hit areas of both keep their size.
        float pressed = button && button->isActiveAndEnabled() ? button->currentScale() : 1.0f;
        drawn = rt->PlaceIn(drawn, pressed);
        hit = rt->PlaceIn(hit);
    }
};

// A Button counts even where the object's Graphic has raycastTarget off. Disabled components are
// passed over, so an object whose only target component is disabled lets the pointer through.
bool IsRaycastTarget(const GameObject* object) {
    for (const auto& c : object->components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

bool HasCanvasAbove(const Canvas* canvas) {
    for (Transform* t = canvas->transform()->parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    }
    return false;
}

// Where a walk of the loaded scenes from their roots, depth first, meets an object: the root's scene order,
// then the object's place among its siblings at each level down.
std::vector<uint64_t> HierarchyPath(GameObject* object) {
    std::vector<uint64_t> path;
    Transform* t = object->transform();
    for (; t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        // Indices are gathered from the object upwards, hence the reverse at the end: the third
        // child of a root with scene order 1 gives {1, 2}.
        path.push_back(uint64_t(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    path.push_back(t->gameObject()->sceneOrder());
    std::reverse(path.begin(), path.end());
    return path;
}

// The topmost target of a layer at a point in canvas pixels.
GameObject* TopmostAt(const Canvas::Layer& layer, const glm::vec2& canvasPoint) {
    // Elements are stored in drawing order, so going backwards makes the first match the one drawn
    // last.
    for (auto it = layer.elements.rbegin(); it != layer.elements.rend(); ++it) {
        if (it->hit.drawn().Contains(canvasPoint) && IsRaycastTarget(it->object)) return it->object;
    }
    return nullptr;
}

}  // namespace

float Canvas::ScaleFactorFor(const glm::vec2& screen, const glm::vec2& reference, float match) {
    // A window or reference without area would lead to a division by zero or an infinite
    // logarithm, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // A 2160 by 1920 window with a 1080 by 1920 reference has logs 1 and 0: match 0 gives 2, match
    // 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The loop does not stop at the first canvas it finds; each one higher up replaces it, so the
    // last assignment is the topmost.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return const_cast<Canvas*>(root);
}

int Canvas::renderOrder() const {
    if (overrideSorting) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // The recursion climbs past canvases without overrideSorting and ends at the first that
        // has it, or at the top one.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->renderOrder();
    }
    return sortingOrder;
}

// Asks the root, so the renderMode of a nested canvas has no effect.
bool Canvas::worldSpace() const { return rootCanvas()->renderMode == RenderMode::WorldSpace; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    Engine& engine = Engine::Current();
    return ScaleFactorFor(glm::vec2(engine.screenWidth(), engine.screenHeight()), root->referenceResolution,
                          root->matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    auto* rt = GetComponent<RectTransform>();
    if (!isRootCanvas()) return rt ? rt->size() : RectTransform::PlacementOf(gameObject()).layout.size();
    // Must not use rt->size() here: for a root canvas that leads through PlacementOf to
    // wholePlacement, which calls size() again and would recurse without end.
    if (renderMode == RenderMode::WorldSpace) return rt ? rt->sizeDelta : referenceResolution;
    Engine& engine = Engine::Current();
    return glm::vec2(engine.screenWidth(), engine.screenHeight()) / scaleFactor();
}

RectTransform::Placement Canvas::rootPlacement() const {
    RectTransform::Placement p = wholePlacement();
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return p;
    const ScreenInsets insets = Engine::Current().gameAreaInsets();
    const float scale = scaleFactor();
    // Insets are window pixels, hence the division: at scale 2 a top inset of 100 lowers max.y by
    // 50. With y up, left and bottom move min, right and top move max.
    p.layout.min += glm::vec2(float(insets.left), float(insets.bottom)) / scale;
    p.layout.max -= glm::vec2(float(insets.right), float(insets.top)) / scale;
    return p;
}

RectTransform::Placement Canvas::wholePlacement() const {
    RectTransform::Placement p;
    p.layout.max = size();
    return p;
}

RectTransform::Placement Canvas::placementFor(const RectTransform* child) const {
    return child && child->ignoresSafeArea ? wholePlacement() : rootPlacement();
}

glm::mat4 Canvas::canvasToWorld() const {
    const Canvas* root = rootCanvas();
    auto* rt = root->GetComponent<RectTransform>();
    // With pivot 0.5 and size 200 by 100 the shift is (-100, -50), so canvas pixel (100, 50) lands
    // on the Transform's origin.
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    // The Transform sits at the pivot; canvas pixels count from the rectangle's lower left.
    return root->transform()->localToWorldMatrix() *
           glm::translate(glm::mat4(1.0f), glm::vec3(-pivot * root->size(), 0.0f));
}

std::vector<Canvas::Layer> Canvas::Gather(Engine& engine) {
    // Only the hierarchies under top canvases (those with no canvas above them) hold UI, so the walk
    // starts there and not at every root of the world. They are visited in hierarchy order, as a walk from
    // the roots would meet them.
    std::vector<std::pair<std::vector<uint64_t>, Canvas*>> tops;
    for (Component* c : engine.Registered(ComponentKind::Canvas)) {
        if (!c->gameObject()->activeInHierarchy() || !c->enabled()) continue;
        auto* canvas = static_cast<Canvas*>(c);
        // Nested canvases are reached by the walk from their top canvas; listing them here as well
        // would gather them twice.
        if (HasCanvasAbove(canvas)) continue;
        tops.emplace_back(HierarchyPath(canvas->gameObject()), canvas);
    }
    // Paths compare element by element, and a shorter one that is a prefix comes first: {0, 2},
    // then {0, 2, 1}, then {1}.
    std::sort(tops.begin(), tops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Gatherer gatherer;
    RectTransform::Placement none;
    for (const auto& top : tops) gatherer.Visit(top.second->gameObject(), -1, none, none);
    // World-space canvases draw with the scene, so they come first; the screen-space ones follow.
    std::vector<Layer> layers = std::move(gatherer.layers);
    // Both this step and the sort have to be stable: layers of equal order keep the order of the
    // walk, which puts a nested canvas after its parent.
    auto firstScreen = std::stable_partition(layers.begin(), layers.end(),
                                             [](const Layer& layer) { return layer.canvas->worldSpace(); });
    std::stable_sort(firstScreen, layers.end(), [](const Layer& a, const Layer& b) {
        return a.canvas->renderOrder() < b.canvas->renderOrder();
    });
    return layers;
}

GameObject* Canvas::Raycast(Engine& engine, const glm::vec2& screenPoint) {
    return Raycast(Gather(engine), screenPoint);
}

GameObject* Canvas::Raycast(const std::vector<Layer>& layers, const glm::vec2& screenPoint) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (it->canvas->worldSpace()) continue;
        // Hit rectangles are in canvas pixels, so the window point is divided by the scale before
        // the test.
        if (GameObject* hit = TopmostAt(*it, screenPoint / it->canvas->scaleFactor())) return hit;
    }
    GameObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const Layer& layer : layers) {
        if (!layer.canvas->worldSpace()) continue;
        // The camera is read from the root canvas; a worldCamera set on a nested one is not
        // consulted.
        Camera* camera = layer.canvas->rootCanvas()->worldCamera.get();
        if (!camera) camera = Camera::main();
        if (!camera) continue;
        Ray ray = camera->ScreenPointToRay(screenPoint);
        glm::mat4 worldToCanvas = glm::inverse(layer.canvas->canvasToWorld());
        glm::vec3 origin = glm::vec3(worldToCanvas * glm::vec4(ray.origin, 1.0f));
        // The w of 0 keeps the translation out of a direction. It is deliberately not normalised
        // afterwards: that would change the ray's parameter by the canvas's scale, and distances
        // to different canvases could no longer be compared.
        glm::vec3 direction = glm::vec3(worldToCanvas * glm::vec4(ray.direction, 0.0f));
        if (std::abs(direction.z) < 1e-9f) continue;
        // The canvas is the plane z = 0 of its own space; the ray's parameter is its world distance.
        float distance = -origin.z / direction.z;
        if (distance < 0.0f || distance >= nearestDistance) continue;
        glm::vec3 at = origin + direction * distance;
        // The nearest distance changes only on a real hit, so a closer canvas with no target under
        // the pointer does not block one behind it.
        if (GameObject* hit = TopmostAt(layer, glm::vec2(at))) {
            nearest = hit;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace engine
