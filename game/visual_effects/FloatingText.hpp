#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// A short number that pops up on a canvas, rises and fades out, then takes its object away: the "+N" of
// money and repairs, the damage a hit enemy takes. BattleFeedback spawns them; nothing else talks to one.
class FloatingText : public engine::Component {
public:
    // How far it rises, in canvas pixels, and how long it lives; it holds full strength for the first
    // kHoldShare of that and fades over the rest.
    float RISE = 70.0f;
    float SECONDS = 0.8f;
    static constexpr float kHoldShare = 0.4f;
    // It grows in from this share of its size over its first tenth of a second, so it pops.
    static constexpr float kPopFrom = 0.6f;
    static constexpr float kPopSeconds = 0.1f;

    // A new text under `canvas` (a canvas or an element of one) centred at `offset` canvas pixels from the
    // point `anchor` (fractions of the parent), in bold, `fontSize` canvas pixels high.
    static FloatingText* Spawn(engine::GameObject* canvas, const glm::vec2& anchor, const glm::vec2& offset,
                               const std::string& text, int fontSize, const glm::vec4& color);

    void Start() override;
    // Rises, fades and pops in, by the time it has lived; at the end destroys its object.
    void Update() override;

    // Shows a new text where it is and pops again, without starting its rise over: a number that grows
    // while hits keep landing.
    void Bump(const std::string& text);

    float age() const { return age_; }

private:
    glm::vec2 from_{0.0f};
    glm::vec4 color_{1.0f};
    int fontSize_ = 40;
    float age_ = 0.0f;
    // Time since the last pop (the spawn or a bump).
    float popAge_ = 0.0f;
};

}  // namespace game
