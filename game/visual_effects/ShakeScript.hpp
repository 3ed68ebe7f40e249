#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// The shake of the player's ship. It sits on the battle's "Main Camera" beside the battle controller but
// shakes the scene object "PlayerShip", found when it first runs. The battle controller calls Shake on a
// hit at low health and on defeat. A shake jolts the ship to a random offset of up to `amount` on each
// axis every 0.05 s while the amplitude falls by 0.1 per jolt, then puts the ship back where it rested.
// One chain of jolts runs at a time; a Shake during it only adds to the amplitude.
class ShakeScript : public engine::Component {
public:
    // Set by StopShaking: no shake from then on.
    bool stopped = false;
    // The current amplitude; 0 when idle.
    float amount = 0.0f;
    // The shaken object's local position at first run, where every shake leaves it.
    glm::vec3 origPos{0.0f};
    // "PlayerShip"; empty when the scene has none.
    engine::Ref<engine::GameObject> shakeTarget;

    // Finds the ship and notes its rest position.
    void Start() override;
    // Starts a shake of amplitude shakeAmount x 0.03, or adds that much to the running one.
    void Shake(float shakeAmount);
    // Ends shaking for good: a running shake ends at its next jolt and leaves the ship at rest.
    void StopShaking();

private:
    // One jolt, a wait, and the next jolt while some amplitude is left. Each jolt hands `chain` on to the
    // next; the last one lets go of it.
    engine::Routine doShake(std::shared_ptr<bool> chain);
    // Alive while a chain of jolts runs, including the wait of a Shake(0) whose amplitude is already 0, so
    // the amplitude alone cannot tell. It also lapses when the engine stops the chain (the object was
    // deactivated), which a flag of our own would never hear of.
    std::weak_ptr<bool> chain_;
};

}  // namespace game
