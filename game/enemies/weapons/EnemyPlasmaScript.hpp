#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include "game/player/weapons/PlasmaShot.hpp"

namespace game {

class AudioHandlerScript;
class TheGame;

// An enemy's plasma emitter, on its descendant "Plasma" with the beam's line renderer. The ship that owns
// it starts shots; every frame of every shot in progress hurts the player's ship through the battle
// controller, without the shake. The shots share the one line, which ends with the last; each shot holds
// the audio handler's beam sound while it lasts.
class EnemyPlasmaScript : public engine::Component {
public:
    float PlasmaTime = 1.0f;
    // Damage per frame at 60 Hz (scaled to the frame's length) while a shot lasts; the firing enemy sets it
    // before every shot.
    float Power = 0.01f;
    engine::Ref<AudioHandlerScript> ah;
    engine::Ref<TheGame> theGameScript;
    std::vector<PlasmaShot> plasmaShots;

    void Start() override;
    void Update() override;
    // Lets go of the beam sound for the shots still burning.
    void OnDestroy() override;
    // Starts one plasma shot between two world positions.
    void ShootFromTo(const glm::vec3& startPosition, const glm::vec3& targetPosition);
};

}  // namespace game
