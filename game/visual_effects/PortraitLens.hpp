#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Keeps a camera's view as wide as it is on the game's 9:16 screen when the screen is narrower (a taller
// phone): the vertical field of view grows with the height instead of the picture losing its sides. The
// battle scene puts one beside each of its cameras; nothing else talks to it.
class PortraitLens : public engine::Component {
public:
    // The camera's vertical field of view on the 9:16 screen, in degrees.
    float fieldOfView = 60.0f;

    // The vertical field of view that shows at `aspect` (width over height) the width that `fieldOfView`
    // shows at 9:16; the same angle at 9:16 or wider.
    static float FieldOfViewAt(float fieldOfView, float aspect);

    void Start() override;
    // Follows the screen's shape, which a window may change at any frame (a phone turned while the
    // battle is paused too).
    void LateUpdate() override;
    bool RunsWhilePaused() const override { return true; }

private:
    void apply();
};

}  // namespace game
