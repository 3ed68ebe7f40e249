#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include "game/player/WeaponType.hpp"

namespace engine {
class GameObject;
}

namespace game {

class AudioHandlerScript;
class HealthBarScript;
class LaserScript;
class TheGame;
class WeaponSlot;
class WeaponSlotVisualisation;

// The player's ship, on "PlayerShip". Turns what the board reports into fire and repairs: laser tiles
// queue shots of the two standard lasers (one every 0.2 s, alternating), slot tiles charge the two
// weapon slots, repair tiles mend the hull. Enemy fire reaches it through TheGame.PlayerGotHit.
class PlayerScript : public engine::Component {
public:
    float ENERGY_SLOT1 = 0.0f;
    float ENERGY_SLOT2 = 0.0f;
    // Which laser fires next: false "LaserA", true "LaserB".
    bool everyAnother = false;
    engine::Ref<TheGame> theGameScript;
    engine::Ref<HealthBarScript> health;
    engine::Ref<WeaponSlotVisualisation> slot1Visualisation;
    engine::Ref<WeaponSlotVisualisation> slot2Visualisation;
    engine::Ref<WeaponSlot> weaponSlot1;
    engine::Ref<WeaponSlot> weaponSlot2;
    // The laser queue: one entry per shot still to fire, oldest first.
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::Ref<LaserScript> standardLaserA;
    engine::Ref<LaserScript> standardLaserB;
    engine::Ref<AudioHandlerScript> ah;

    void Start() override;

    // Spawns each slot's weapon at the start of the battle.
    void PrepareWeaponSlots(WeaponType slot_1_weapon, WeaponType slot_2_weapon);
    // Logs the slots' target choices; the battle reads them from the profile at every shot.
    void SetWeaponTargets(int slot_1_target, int slot_2_target);
    // The fleet is up and the slots are filled: the battle controller builds the board.
    void EnemiesReady();
    // Queues one standard-laser shot at that enemy.
    void ShootLaser(engine::GameObject* target);
    // One charge of slot 1 or 2 at the target its rule picks; other numbers are ignored.
    void ShootWeaponInSlot(int slotId);
    // Enemy fire reaching the hull; a hull without strength (at or below 0 from the start) is lost at
    // the first hit.
    void GotHit(float power);
    // Full health again after a rewarded ad.
    void Rebirth();
    // One repair tile.
    void AddHealth();
    float GetHealth() const;

    // Fires the head of the laser queue, then after 0.2 s moves on to the next entry.
    engine::Routine timedLaser();

private:
    // A hull without strength has been reported lost since the battle began or the last rebirth.
    bool hullLostReported = false;

    // Sets the slot's bar to the charges its weapon has collected against the charges a shot needs.
    void showCharge(int slotId);
};

}  // namespace game
