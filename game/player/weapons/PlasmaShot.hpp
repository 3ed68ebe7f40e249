#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

// One plasma beam, of the player's plasma weapon or of an enemy's plasma emitter.
struct PlasmaShot {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::LineRenderer> Line;
    glm::vec3 Begin{0.0f};
    glm::vec3 End{0.0f};
    // Game time at which the beam ends.
    float RemoveAt = 0.0f;
    engine::Ref<engine::GameObject> Target;
};

}  // namespace game
