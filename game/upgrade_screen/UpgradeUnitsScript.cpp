/*
 * Plays the visible reply to a shop press: Answer chooses between a ring bursting from a light and
 * a button shake with a shortfall label. Each timed effect is a routine spread over frames, and
 * after each wait it tests the Ref of the object it changes, which may have been destroyed
 * meanwhile. showShortfall and hideShortfall share shortfallShows_, whose count per label tells a
 * waiting routine whether a newer refusal has taken the label over.
 */
#include "game/upgrade_screen/UpgradeUnitsScript.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeController.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

namespace game {

void UpgradeUnitsScript::Answer(UpgradeController& row, bool bought) {
    if (bought) {
        // Levels past the last indicator still burst on it: it is the light the row shows as full.
        const int lit = std::min(row.upgradeLevel(), UpgradeController::kIndicators);
        // Levels count from 1 and indicators from 0, so level 3 bursts on index 2. Level 0 has no
        // light and plays nothing.
        if (lit > 0 && row.indicators[size_t(lit - 1)])
            StartRoutine(burst(row.indicators[size_t(lit - 1)]->gameObject()));
    } else {
        if (row.buyButtonImage)
            StartRoutine(shake(engine::RectTransform::Of(row.buyButtonImage->gameObject())));
        showShortfall(row);
    }
}

void UpgradeUnitsScript::showShortfall(UpgradeController& row) {
    const PDOScript* profile = row.upgradeScript ? row.upgradeScript->playerDataScript.get() : nullptr;
    engine::Text* label = row.shortfallText.get();
    if (!profile || !label) return;
    // A row the shop does not sell, or a refusal with the money there, has nothing missing to tell.
    const int missing = row.nextUpgradeCost() - profile->MONEY;
    // With a cost of 500 and 420 in hand, missing is 80 and the label reads "Need $80 more".
    if (missing <= 0) return;
    label->text = "Need $" + std::to_string(missing) + " more";
    // Its right end just left of the price's text, however wide the price is.
    if (row.costText) {
        auto* cost = engine::RectTransform::Of(row.costText->gameObject());
        auto* rect = engine::RectTransform::Of(label->gameObject());
        // The rect's right edge less the text's own width, which takes the price as right-aligned.
        // At x 100, width 80 and pivot 0.5 the edge is 140, and a text 30 wide starts at 110.
        const float priceLeft = cost->anchoredPosition.x + cost->sizeDelta.x * (1.0f - cost->pivot.x) -
                                row.costText->preferredSize().x;
        rect->anchoredPosition.x =
            priceLeft - UpgradeController::kShortfallGap + rect->sizeDelta.x * (rect->pivot.x - 1.0f);
    }
    label->gameObject()->SetActive(true);
    auto entry = std::find_if(shortfallShows_.begin(), shortfallShows_.end(),
                              [&](const auto& shown) { return shown.first.get() == label; });
    // The iterator is taken from insert because growing the vector can invalidate the one found
    // before.
    if (entry == shortfallShows_.end()) entry = shortfallShows_.insert(entry, {label, 0});
    // The raised count is both stored and handed to the routine. After two quick refusals the
    // first routine holds 1, finds 2 and leaves the label up; the second hides it.
    StartRoutine(hideShortfall(label, ++entry->second));
}

engine::Routine UpgradeUnitsScript::hideShortfall(engine::Ref<engine::Text> label, int shown) {
    co_await engine::WaitSeconds{kShortfallSeconds};
    // Searched again after the wait, since another label's entry may have moved the vector's
    // contents in the meantime.
    auto entry = std::find_if(shortfallShows_.begin(), shortfallShows_.end(),
                              [&](const auto& s) { return s.first.get() == label.get(); });
    if (label && entry != shortfallShows_.end() && entry->second == shown)
        label->gameObject()->SetActive(false);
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
    // The ring can go with its parent while the routine waits; the loop and the final Destroy both
    // test this Ref.
    const engine::Ref<engine::GameObject> held = ring;
    for (float t = 0.0f; t < kBurstSeconds && held; t += engine::Time::deltaTime()) {
        const float k = t / kBurstSeconds;
        // Fast out, slow to settle: the ring is big almost at once and then only fades.
        const float grow = 1.0f - (1.0f - k) * (1.0f - k);
        // Halfway through, k is 0.5 and grow 0.75, so the ring is 1 + 1.6 * 0.75 = 2.2 times the
        // light's size while its alpha has dropped to half.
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
        // Four full sine swings whose reach shrinks linearly. The first peak comes at a sixteenth
        // of the time, where left is 0.9375 and the offset about 13.1 pixels.
        button->anchoredPosition =
            rest +
            glm::vec2(kShakeReach * left * std::sin(glm::two_pi<float>() * 4.0f * t / kShakeSeconds), 0.0f);
        co_await engine::NextFrame{};
    }
    if (button) button->anchoredPosition = rest;
}

}  // namespace game
