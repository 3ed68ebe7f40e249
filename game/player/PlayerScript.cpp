#include "game/player/PlayerScript.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/WeaponSlotVisualisation.hpp"
#include "game/player/weapons/LaserScript.hpp"
#include "game/player/weapons/Weapon.hpp"

namespace game {

namespace {

// However many laser tiles a move removes, the standard laser fires at most once in this time.
constexpr float kLaserInterval = 0.2f;

template <typename F>
void ForEachDescendant(const engine::Transform* parent, const F& visit) {
    for (engine::Transform* child : parent->children()) {
        visit(*child->gameObject());
        ForEachDescendant(child, visit);
    }
}

// Whether the charge just taken filled the weapon: it fired at once (its count starts over) or waits, full,
// for a target.
bool ChargeFilled(const Weapon& weapon) {
    return weapon.collectedGridItems == 0 || weapon.collectedGridItems == weapon.gridItemsRequiredToShoot;
}

}  // namespace

void PlayerScript::Start() {
    targets.clear();
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    ForEachDescendant(transform(), [this](engine::GameObject& object) {
        if (object.name == "LaserA") standardLaserA = object.GetComponent<LaserScript>();
        if (object.name == "LaserB") standardLaserB = object.GetComponent<LaserScript>();
        if (object.name == names::kPlayerHealthBar) health = object.GetComponent<HealthBarScript>();
    });
    if (engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera)) {
        theGameScript = camera->GetComponent<TheGame>();
    }
}

void PlayerScript::PrepareWeaponSlots(WeaponType slot_1_weapon, WeaponType slot_2_weapon) {
    if (weaponSlot1) weaponSlot1->SetWeapon(slot_1_weapon);
    if (weaponSlot2) weaponSlot2->SetWeapon(slot_2_weapon);
}

void PlayerScript::SetWeaponTargets(int slot_1_target, int slot_2_target) {
    engine::Log("Targets {}, {}", slot_1_target, slot_2_target);
}

void PlayerScript::EnemiesReady() {
    engine::GameObject* camera = engine::GameObject::Find(names::kMainCamera);
    if (TheGame* theGame = camera ? camera->GetComponent<TheGame>() : nullptr) theGame->ReadyToStart();
}

void PlayerScript::ShootLaser(engine::GameObject* target) {
    targets.emplace_back(target);
    // With more than one entry a run is under way and reaches the new one in its turn.
    if (targets.size() == 1) StartRoutine(timedLaser());
}

engine::Routine PlayerScript::timedLaser() {
    // The alternation carries over from one run of the queue to the next.
    const bool useB = everyAnother;
    everyAnother = !everyAnother;
    LaserScript* laser = useB ? standardLaserB.get() : standardLaserA.get();
    // A target destroyed meanwhile reads empty; the laser counts the shot and fires nothing.
    if (laser) laser->ShootFromTo(glm::vec3(0.0f), targets.front().get());
    if (ah) ah->playLaser();
    co_await engine::WaitSeconds{kLaserInterval};
    targets.erase(targets.begin());
    if (!targets.empty()) StartRoutine(timedLaser());
}

void PlayerScript::ShootWeaponInSlot(int slotId) {
    if (slotId != 1 && slotId != 2) return;
    const engine::Ref<WeaponSlot>& slot = slotId == 1 ? weaponSlot1 : weaponSlot2;
    engine::GameObject* target = theGameScript ? theGameScript->GetTargetEnemy(slotId) : nullptr;
    if (slot) slot->ShootTo(target);
    if (ah && slot && slot->weaponInSlot) ah->playSlotCharge(ChargeFilled(*slot->weaponInSlot));
    showCharge(slotId);
}

void PlayerScript::showCharge(int slotId) {
    const engine::Ref<WeaponSlot>& slot = slotId == 1 ? weaponSlot1 : weaponSlot2;
    WeaponSlotVisualisation* bar = (slotId == 1 ? slot1Visualisation : slot2Visualisation).get();
    if (!bar) return;
    Weapon* weapon = slot ? slot->weaponInSlot.get() : nullptr;
    // A slot without a weapon (the railgun after its strike) has nothing left to charge.
    if (!weapon || weapon->collectedGridItems == 0) {
        bar->RemoveAllEnergy();
        return;
    }
    const int required = std::max(weapon->gridItemsRequiredToShoot, 1);
    bar->MaxEnergy = float(required);
    // Charges counted while no enemy was left wait for one; the bar shows them as full, not beyond.
    const float shown = float(std::min(weapon->collectedGridItems, required));
    bar->AddEnergy(shown - bar->currentEnergy);
}

void PlayerScript::GotHit(float power) {
    if (!health) return;
    if (health->currentHealth > 0.0f) {
        // The bar reports the hit that breaks the hull.
        health->DecreaseHealth(power);
        return;
    }
    // A hull with no strength at all never breaks in the bar, which ignores hits once it is at or below
    // 0: the ship would be beyond harm. It is lost at its first hit instead, reported once.
    if (health->maxHealth <= 0.0f && !hullLostReported) {
        hullLostReported = true;
        if (theGameScript) theGameScript->Died();
    }
}

void PlayerScript::Rebirth() {
    hullLostReported = false;
    if (health) health->Rebirth();
}

void PlayerScript::AddHealth() {
    if (health) health->AddHealth();
}

float PlayerScript::GetHealth() const { return health ? health->currentHealth : 0.0f; }

}  // namespace game
