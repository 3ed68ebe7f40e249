#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiDraw.hpp"

namespace engine {

class Canvas;

// Something a canvas draws over its object's rectangle: the common part of Image and Text. The colour is
// straight (not premultiplied) RGBA. A raycast target catches the pointer and hides what lies under it
// from clicks; a disabled graphic neither draws nor catches it.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Gives the object its RectTransform when it has none.
    void Awake() override;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or nullptr.
    Canvas* canvas() const;

    // Appends what this graphic draws, laid out by `placement` (canvas pixels), to `out`. `pixelScale` turns
    // canvas pixels into the batch's units (the scale factor for screen space, 1 for world space) and
    // `tint` multiplies the colour (a button's pressed or disabled look). Called by CollectUi.
    virtual void AppendQuads(const RectTransform::Placement& placement, float pixelScale,
                             const glm::vec4& tint, std::vector<UiQuad>& out) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
