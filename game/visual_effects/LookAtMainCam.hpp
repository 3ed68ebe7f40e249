#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Turns its object, a little every frame, to face the main camera about the vertical axis only, so it
// keeps upright. Placed on scene objects and templates; nothing else talks to it.
class LookAtMainCam : public engine::Component {
public:
    // Share of the remaining turn taken per second.
    float ROTATE_SPEED = 3.0f;

    // Turns part of the way towards the camera.
    void Update() override;
};

}  // namespace game
