/*
 * Drifts the object by fixed steps and times its restarts by the game clock.
 */
#include "game/visual_effects/StraightMovementScript.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void StraightMovementScript::Start() {
    origPos = transform()->localPosition;
    nextStart = engine::Time::time();
}

void StraightMovementScript::FixedUpdate() {
    engine::Transform* t = transform();
    const float now = engine::Time::time();
    if (nextStart < now) {
        t->localPosition = origPos;
        nextStart = now + START_FREQUENCY_SECONDS;
    }
    // The restart step moves too, so each run's first step ends at origPos + MOVEMENT.
    t->localPosition += MOVEMENT;
}

}  // namespace game
