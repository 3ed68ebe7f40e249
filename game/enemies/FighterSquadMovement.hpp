#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

// Moves a squad of fighters in a straight line and brings it back to its start at a fixed interval.
class FighterSquadMovement : public engine::Component {
public:
    // Local displacement per fixed step while moving.
    glm::vec3 MOVEMENT{0.0f};
    float START_FREQUENCY_SECONDS = 30.0f;
    float START_DELAY_SECONDS = 4.0f;
    float nextStart = 0.0f;
    glm::vec3 origPos{0.0f};
    bool moving = false;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
