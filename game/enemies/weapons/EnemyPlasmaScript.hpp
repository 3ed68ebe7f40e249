#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/player/weapons/PlasmaShot.hpp"

namespace game {

class AudioHandlerScript;

// An enemy's plasma emitter, on its descendant "Plasma" with the beam's line renderer: every frame of
// every shot in progress hurts the player's ship, without the shake.
class EnemyPlasmaScript : public engine::Component {
public:
    float PlasmaTime = 1.0f;
    // Damage per frame while a shot lasts; the firing enemy sets it before every shot.
    float Power = 0.01f;
    engine::Ref<AudioHandlerScript> ah;
    std::vector<PlasmaShot> plasmaShots;

    void Start() override;
    void Update() override;
    // Starts one plasma shot between two world positions.
    void ShootFromTo(const glm::vec3& startPosition, const glm::vec3& targetPosition);
};

}  // namespace game
