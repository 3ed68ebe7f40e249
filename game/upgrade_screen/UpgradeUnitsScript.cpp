#include "game/upgrade_screen/UpgradeUnitsScript.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/upgrade_screen/UpgradeController.hpp"

namespace game {

void UpgradeUnitsScript::Answer(UpgradeController& row, bool bought) {
    if (bought) {
        // Levels past the last indicator still burst on it: it is the light the row shows as full.
        const int lit = std::min(row.upgradeLevel(), UpgradeController::kIndicators);
        if (lit > 0 && row.indicators[size_t(lit - 1)])
            StartRoutine(burst(row.indicators[size_t(lit - 1)]->gameObject()));
    } else if (row.buyButtonImage) {
        StartRoutine(shake(engine::RectTransform::Of(row.buyButtonImage->gameObject())));
    }
}

engine::Routine UpgradeUnitsScript::burst(engine::Ref<engine::GameObject> light) {
    auto* from = engine::RectTransform::Of(light.get());
    // A sibling after every indicator, so it draws over its neighbours too.
    engine::GameObject* ring = engine::GameObject::Create(kBurstName, light->transform()->parent());
    auto* rect = engine::RectTransform::Of(ring);
    rect->anchorMin = from->anchorMin;
    rect->anchorMax = from->anchorMax;
    rect->anchoredPosition = from->anchoredPosition;
    auto* image = ring->AddComponent<engine::Image>();
    image->raycastTarget = false;
    const engine::Ref<engine::GameObject> held = ring;
    for (float t = 0.0f; t < kBurstSeconds && held; t += engine::Time::deltaTime()) {
        const float k = t / kBurstSeconds;
        // Fast out, slow to settle: the ring is big almost at once and then only fades.
        const float grow = 1.0f - (1.0f - k) * (1.0f - k);
        rect->sizeDelta = from->sizeDelta * (1.0f + (kBurstGrowth - 1.0f) * grow);
        image->cornerRadius = rect->sizeDelta.x * 0.5f;
        image->color = kBurstColor * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f - k);
        co_await engine::NextFrame{};
    }
    if (held) engine::Object::Destroy(held.get());
}

engine::Routine UpgradeUnitsScript::shake(engine::Ref<engine::RectTransform> button) {
    const glm::vec2 rest = button->anchoredPosition;
    for (float t = 0.0f; t < kShakeSeconds && button; t += engine::Time::deltaTime()) {
        const float left = 1.0f - t / kShakeSeconds;
        button->anchoredPosition =
            rest +
            glm::vec2(kShakeReach * left * std::sin(glm::two_pi<float>() * 4.0f * t / kShakeSeconds), 0.0f);
        co_await engine::NextFrame{};
    }
    if (button) button->anchoredPosition = rest;
}

}  // namespace game
