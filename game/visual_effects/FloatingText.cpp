/*
 * Builds a label in Spawn and animates it from two clocks. One runs from the spawn and drives
 * rise, fade and removal; the other drives the growth in size and is restarted by Bump. Each frame
 * is computed from the stored start position, colour and size, so changes never compound.
 */
#include "game/visual_effects/FloatingText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

// Wide and tall enough for a five-digit amount at the largest size the battle uses.
constexpr glm::vec2 kBox{320.0f, 90.0f};

}  // namespace

FloatingText* FloatingText::Spawn(engine::GameObject* canvas, const glm::vec2& anchor,
                                  const glm::vec2& offset, const std::string& text, int fontSize,
                                  const glm::vec4& color) {
    engine::GameObject* go =
        engine::GameObject::Create("FloatingText", canvas ? canvas->transform() : nullptr);
    auto* rect = engine::RectTransform::Of(go);
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = kBox;
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    label->wrap = false;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    auto* floating = go->AddComponent<FloatingText>();
    floating->from_ = offset;
    floating->color_ = color;
    floating->fontSize_ = fontSize;
    return floating;
}

// The label's colour at first run becomes the base for the fade, replacing the one stored by
// Spawn.
void FloatingText::Start() {
    if (auto* label = GetComponent<engine::Text>()) color_ = label->color;
}

void FloatingText::Bump(const std::string& text) {
    if (auto* label = GetComponent<engine::Text>()) label->text = text;
    // The lifetime clock is left alone, so a bumped number still disappears on its original
    // schedule.
    popAge_ = 0.0f;
}

void FloatingText::Update() {
    age_ += engine::Time::deltaTime();
    popAge_ += engine::Time::deltaTime();
    // Leaving here keeps the share below 1 and also avoids dividing by a zero lifetime.
    if (age_ >= SECONDS) {
        engine::Object::Destroy(gameObject());
        return;
    }
    const float k = age_ / SECONDS;
    // Quick off the mark, slowing as it goes: read where it lands, not where it flies.
    const float rise = 1.0f - (1.0f - k) * (1.0f - k);
    // Halfway through its life the text has covered 0.75 of the way, 52.5 of 70 pixels.
    engine::RectTransform::Of(gameObject())->anchoredPosition = from_ + glm::vec2(0.0f, RISE * rise);
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    // At a share of 0.7, half of the fading part is over and the strength is 0.5.
    const float fade = k < kHoldShare ? 1.0f : 1.0f - (k - kHoldShare) / (1.0f - kHoldShare);
    label->color = glm::vec4(glm::vec3(color_), color_.a * fade);
    const float pop = std::min(1.0f, popAge_ / kPopSeconds);
    // Size 46 starts at 28 and reaches 37 after 0.05 s.
    label->fontSize = std::max(1, int(std::lround(float(fontSize_) * (kPopFrom + (1.0f - kPopFrom) * pop))));
}

}  // namespace game
