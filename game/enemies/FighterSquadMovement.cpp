/*
 * Waits out a start delay, then shifts the object by a constant offset on every fixed step,
 * snapping it back to its recorded position whenever the interval runs out, so the flight repeats.
 */
#include "game/enemies/FighterSquadMovement.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void FighterSquadMovement::Start() {
    origPos = transform()->localPosition;
    moving = false;
    nextStart = engine::Time::time() + START_DELAY_SECONDS;
}

void FighterSquadMovement::FixedUpdate() {
    const float now = engine::Time::time();
    if (nextStart < now) {
        transform()->localPosition = origPos;
        moving = true;
        nextStart = now + START_FREQUENCY_SECONDS;
    } else if (!moving) {
        return;
    }
    transform()->localPosition += MOVEMENT;
}

}  // namespace game
