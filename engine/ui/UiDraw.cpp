#include "engine/ui/UiDraw.hpp"

#include <unordered_map>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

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
        for (const auto& element : layer.elements) {
            for (Graphic* g : element.object->GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                auto tint = tints.find(g);
                g->AppendQuads(element.drawn, pixelScale,
                               tint == tints.end() ? glm::vec4(1.0f) : tint->second, batch.quads);
            }
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

}  // namespace engine
