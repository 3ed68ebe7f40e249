#include "game/grid/BgQuad.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace game {

namespace {
constexpr float kFadePerFrame = 0.1f;
// Ten steps of 0.1 do not land exactly on 0 in floats; what is left below this counts as clear.
constexpr float kClear = 0.001f;
}  // namespace

void BgQuad::Start() {
    if (!material) return;
    // Every quad of the board comes from one template; a material shared by all of them would make one
    // cell's flash light up the whole board, so each quad fades a copy of its own.
    if (auto* renderer = GetComponent<engine::MeshRenderer>();
        renderer && renderer->sharedMaterial() == material) {
        material = std::make_shared<engine::Material>(*material);
        renderer->SetSharedMaterial(material);
    }
    color = material->color;
}

void BgQuad::Update() {
    if (color.a > kClear) {
        color.a = std::max(0.0f, color.a - kFadePerFrame);
        if (material) material->color = color;
    } else {
        gameObject()->SetActive(false);
    }
}

void BgQuad::Highlight() {
    color.a = 1.0f;
    if (material) material->color = color;
    gameObject()->SetActive(true);
}

}  // namespace game
