#include "engine/ui/UiDraw.hpp"

#include <unordered_map>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Whether a quad is a plain colour with square corners over all of a screen-space canvas `screen`
// pixels wide and high (half a pixel of rounding either way).
bool IsVeil(const UiQuad& quad, const glm::vec2& screen) {
    if (quad.texture || quad.renderTexture || quad.cornerRadius > 0.0f) return false;
    return glm::all(glm::lessThanEqual(quad.min, glm::vec2(0.5f))) &&
           glm::all(glm::greaterThanEqual(quad.max, screen - 0.5f));
}

}  // namespace

std::vector<UiBatch> CollectUi(Engine& engine) {
    std::vector<Canvas::Layer> layers = Canvas::Gather(engine);

    // A button's look may tint a graphic anywhere, so every button is asked before anything is drawn.
    std::unordered_map<const Graphic*, glm::vec4> tints;
    for (const auto& layer : layers) {
        for (const auto& element : layer.elements) {
            for (Button* button : element.object->GetComponents<Button>()) {
                if (!button->enabled()) continue;
                if (Graphic* g = button->target()) tints[g] = button->currentTint();
            }
        }
    }

    std::vector<UiBatch> batches;
    batches.reserve(layers.size());
    for (const auto& layer : layers) {
        Canvas* canvas = layer.canvas;
        UiBatch batch;
        batch.worldSpace = canvas->worldSpace();
        if (batch.worldSpace) batch.canvasToWorld = canvas->rootCanvas()->canvasToWorld();
        batch.sortingOrder = canvas->renderOrder();
        float pixelScale = canvas->scaleFactor();
        const glm::vec2 screen(engine.screenWidth(), engine.screenHeight());
        for (const auto& element : layer.elements) {
            for (Graphic* g : element.object->GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                auto tint = tints.find(g);
                const size_t first = batch.quads.size();
                g->AppendQuads(element.drawn, pixelScale,
                               tint == tints.end() ? glm::vec4(1.0f) : tint->second, batch.quads);
                if (batch.worldSpace) continue;
                for (size_t q = first; q < batch.quads.size(); ++q) {
                    batch.quads[q].fillsWindow = IsVeil(batch.quads[q], screen);
                }
            }
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

}  // namespace engine
