#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace game {

// A constant spin: every frame, turns the object about its own position by ROTATION_SPEED degrees (scaled to
// the frame's length), about world up (y), then world back (z), then world right (x).
class AutoRotateScript : public engine::Component {
public:
    // Degrees per frame at 60 Hz.
    glm::vec3 ROTATION_SPEED{0.0f};

    void Update() override;
};

}  // namespace game
