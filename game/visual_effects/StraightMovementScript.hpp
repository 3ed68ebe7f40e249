#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

// A straight drift that starts over: every fixed step the object moves by MOVEMENT, and on the first fixed
// step after each START_FREQUENCY_SECONDS it is first put back at the local position it had when it first
// ran. Placed on scene objects and templates; nothing else talks to it.
class StraightMovementScript : public engine::Component {
public:
    // Local move per fixed step.
    glm::vec3 MOVEMENT{0.0f};
    float START_FREQUENCY_SECONDS = 1.0f;
    // Game time after which the next fixed step starts over.
    float nextStart = 0.0f;
    // Where each run starts.
    glm::vec3 origPos{0.0f};

    // Notes the start position; the first fixed step starts the first run.
    void Start() override;
    // Starts over when due, then moves.
    void FixedUpdate() override;
};

}  // namespace game
