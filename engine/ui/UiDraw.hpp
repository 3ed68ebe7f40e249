#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class Texture2D;
class RenderTexture;

// One rectangle of UI to draw: a solid colour, or a texture (text, icons) or a camera's picture
// multiplied by the colour.
//
// Colours and textures are straight (not premultiplied) alpha: the pixel drawn is texture * color, blended
// as src * a + dst * (1 - a). Text textures are white with the glyph coverage in alpha.
struct UiQuad {
    // The batch's units, origin at the bottom left, y up: window pixels for a screen-space batch, canvas
    // pixels for a world-space one (its canvasToWorld places them).
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;  // wins over texture when both are set
    // u0, v0, u1, v1: (u0, v0) at min, (u1, v1) at max. v = 0 is the bottom row of the picture: for a
    // Texture2D that is the last row of its pixels (row 0 is the top), for a RenderTexture its first
    // GL row. The default shows the whole picture upright.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;  // in the batch's units, like min and max; 0 for square corners
    // A veil: a plain colour over the whole of a screen-space canvas (a panel's dimming). The renderer
    // spreads it over the whole window, past the game area's sides.
    bool fillsWindow = false;
};

// What one canvas draws this frame, in order (later quads over earlier ones).
struct UiBatch {
    bool worldSpace = false;
    // World-space canvases: canvas pixels to world. Screen-space ones are drawn in window pixels.
    glm::mat4 canvasToWorld{1.0f};
    int sortingOrder = 0;
    std::vector<UiQuad> quads;
};

// Every visible canvas's quads: world-space canvases first, in hierarchy order, then screen-space canvases
// in increasing sorting order (hierarchy order on a tie). The renderer draws world-space batches with the
// scene and screen-space ones over it, in the order given. Veils are marked (UiQuad::fillsWindow). Text is
// rasterised here when it changed, so call it once per drawn frame.
std::vector<UiBatch> CollectUi(Engine& engine);

}  // namespace engine
