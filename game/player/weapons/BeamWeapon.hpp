#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

#include "game/player/weapons/PlasmaShot.hpp"
#include "game/player/weapons/Weapon.hpp"

namespace game {

class AudioHandlerScript;
class EnemyFighterShip;

// What sets one beam weapon apart from the other.
struct BeamParameters {
    int chargesPerShot;
    // Hit on the enemy every fixed step while a beam lasts.
    float powerPerStep;
    // How long each beam lasts.
    float beamSeconds;
    // The weapon's template, which the beams are copies of, and the log line when it is loaded.
    const char* projectileTemplate;
    const char* loadLogLine;
    const char* weaponType;
};

// The slot weapons that hold a beam on the enemy (OrangeBeamScript, PlasmaScript): every so many charges a
// beam, a copy of the weapon's parked projectile drawn as a line from the slot to its enemy, hurts that
// enemy every fixed step until its time is up or the enemy is gone. Each beam holds the audio handler's
// beam sound while it lasts. The two weapons differ only in their parameters and in the names of their
// shot list and projectile, which they hand over through shots() and projectile().
class BeamWeapon : public Weapon {
public:
    // Never set or read.
    engine::Ref<EnemyFighterShip> enemy;
    engine::Ref<AudioHandlerScript> ah;

    // Finds the audio handler and takes the weapon's charges per shot, power and beam duration.
    void Start() override;
    // Ends the beams still under way (the weapon is gone while they burn): their objects go and they let
    // go of the beam sound.
    void OnDestroy() override;
    // Parks a copy of the weapon's template out of sight, with its line off.
    void LoadProjectile() override;
    // Counts the charge and, when it fires, starts a beam from the slot at the target.
    void ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) override;
    // One fixed step of every beam: each follows and hurts its enemy and ends when its time is up or its
    // enemy's object is gone.
    void DoUpdate() override;
    std::string GetWeaponType() const override { return parameters_->weaponType; }

protected:
    explicit BeamWeapon(const BeamParameters& parameters) : parameters_(&parameters) {}
    BeamWeapon(const BeamWeapon&) = default;

    // The beams under way, oldest first, and the parked projectile they are copied from.
    virtual std::vector<PlasmaShot>& shots() = 0;
    virtual engine::Ref<engine::GameObject>& projectile() = 0;

private:
    const BeamParameters* parameters_;
};

}  // namespace game
