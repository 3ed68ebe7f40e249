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
struct UiQuad {
    glm::vec2 min{0.0f};  // canvas pixels, origin at the bottom left
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1; v0 is the bottom of the quad
    float cornerRadius = 0.0f;             // canvas pixels; 0 for square corners
};

// What one canvas draws this frame, in order.
struct UiBatch {
    bool worldSpace = false;
    // World-space canvases: canvas pixels to world. Screen-space ones are drawn in window pixels.
    glm::mat4 canvasToWorld{1.0f};
    int sortingOrder = 0;
    std::vector<UiQuad> quads;
};

// Every visible canvas's quads, screen-space canvases in increasing sorting order. The renderer draws
// world-space batches with the scene and screen-space ones over it.
std::vector<UiBatch> CollectUi(Engine& engine);

}  // namespace engine
