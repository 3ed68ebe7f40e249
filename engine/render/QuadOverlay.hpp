#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/UiDraw.hpp"

namespace engine {

// Raw UI quads drawn on top of the scene, for tools, debug read-outs and render tests: the renderer draws
// the batches of every enabled overlay after the canvases' own, in the order the overlays were made.
// Game screens use canvases instead.
class QuadOverlay : public Component {
public:
    QuadOverlay() : Component(ComponentKind::QuadOverlay) {}
    QuadOverlay(const QuadOverlay&) = default;

    std::vector<UiBatch> batches;
};

}  // namespace engine
