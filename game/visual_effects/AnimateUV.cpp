#include "game/visual_effects/AnimateUV.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

void AnimateUV::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // material() swaps the shared first material for a private copy; hold that copy.
    if (renderer && renderer->material()) mat = renderer->materials.front();
}

void AnimateUV::Update() {
    offset += SPEED;
    if (mat) mat->SetTextureOffset("_BaseMap", offset);
    // The wrap comes after the write, so a value just above 1 is shown for one frame before it drops to 0.
    if (offset.x > 1.0f) offset.x = 0.0f;
    if (offset.y > 1.0f) offset.y = 0.0f;
}

}  // namespace game
