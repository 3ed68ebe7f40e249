#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Graphic;
class Light;
}  // namespace engine

namespace game {

class PDOScript;
class TheGame;

// Looks that answer the state of the battle without changing a rule of it.

// On the board's reset button: pulses while the board is settled and no swap can make a run, so the
// player sees the way out.
class ResetButtonPulse : public engine::Component {
public:
    // How often the board is searched for a move, and the pulse's size and speed.
    float CHECK_SECONDS = 0.25f;
    float PULSE_AMOUNT = 0.12f;
    float PULSE_SPEED = 7.0f;
    engine::Ref<TheGame> theGame;

    void Update() override;

    // Whether it is pulsing now.
    bool pulsing() const { return stuck_; }

private:
    float nextCheck_ = 0.0f;
    bool stuck_ = false;
};

// On the player's ship: below a third of the hull the cockpit light turns red and the hull bar's fill
// blinks a warning.
class HullWarning : public engine::Component {
public:
    engine::Ref<engine::Light> CockpitLight;
    engine::Ref<engine::Graphic> HullFill;

    void Start() override;
    void Update() override;

private:
    glm::vec4 lightColor_{1.0f};
    glm::vec4 fillColor_{1.0f};
    engine::Ref<PDOScript> profile_;
};

}  // namespace game
