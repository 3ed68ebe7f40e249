/*
 * Ties a graphic to its object's layout: waking secures a RectTransform, through which the canvas
 * is later found.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"

namespace engine {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    auto* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

}  // namespace engine
