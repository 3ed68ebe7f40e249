/*
 * Turns an image into a single quad: its drawn rectangle scaled to batch units, with its colour,
 * picture and corner radius.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

void Image::AppendQuads(const RectTransform::Placement& placement, float pixelScale, const glm::vec4& tint,
                        std::vector<UiQuad>& out) {
    glm::vec4 c = color * tint;
    if (c.a <= 0.0f) return;  // an invisible image still blocks clicks, but there is nothing to draw
    RectTransform::Rect r = placement.drawn();
    UiQuad q;
    q.min = r.min * pixelScale;
    q.max = r.max * pixelScale;
    q.color = c;
    if (renderTexture) {
        q.renderTexture = renderTexture;
    } else {
        q.texture = texture;
    }
    q.uv = uvRect;
    // The smaller axis sets the radius when the scale is uneven: scale (1, 0.5), radius 8 and
    // pixelScale 2 give 8.
    float shrink = std::min(std::abs(placement.scale.x), std::abs(placement.scale.y));
    q.cornerRadius = std::max(cornerRadius, 0.0f) * pixelScale * shrink;
    out.push_back(std::move(q));
}

}  // namespace engine
