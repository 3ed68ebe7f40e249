#pragma once

#include <memory>

#include "engine/ui/Graphic.hpp"

namespace engine {

class RenderTexture;
class Texture2D;

// A rectangle of colour, optionally showing a picture multiplied by the colour: a Texture2D (icons made in
// code) or a RenderTexture (a camera's picture of a 3D model); the render texture wins when both are set.
// Panels, bars, backgrounds and the hit area of buttons and popups.
class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    // The part of the picture shown: u0, v0, u1, v1 with v0 at the bottom of the rectangle.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Radius of rounded corners in canvas pixels; 0 for square ones.
    float cornerRadius = 0.0f;

    void AppendQuads(const RectTransform::Placement& placement, float pixelScale, const glm::vec4& tint,
                     std::vector<UiQuad>& out) override;
};

}  // namespace engine
