/*
 * Turns counted charges into beams and burns them down step by step. LoadProjectile must have
 * parked a projectile before ShootFromTo can clone it into a new record in shots(); DoUpdate then
 * follows, hurts and retires those records. Each playBeam when a beam starts is matched by one
 * stopBeam when it ends, in DoUpdate or OnDestroy.
 */
#include "game/player/weapons/BeamWeapon.hpp"

#include <cstddef>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/LineRenderer.hpp"

#include "game/Names.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"

namespace game {

namespace {

// Where a weapon parks its projectile copy, out of sight.
constexpr glm::vec3 kParkedPosition{-100.0f, 0.0f, 0.0f};

}  // namespace

void BeamWeapon::Start() {
    if (engine::GameObject* handler = engine::GameObject::Find(names::kAudioHandler)) {
        ah = handler->GetComponent<AudioHandlerScript>();
    }
    gridItemsRequiredToShoot = parameters_->chargesPerShot;
    power = parameters_->powerPerStep;
    projectileSpeed = parameters_->beamSeconds;
}

void BeamWeapon::OnDestroy() {
    // The beams end with their weapon: none is left drawn, and none keeps the beam sound humming.
    for (PlasmaShot& shot : shots()) {
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        if (ah) ah->stopBeam();
    }
    shots().clear();
}

void BeamWeapon::LoadProjectile() {
    engine::Log("{}", parameters_->loadLogLine);
    // Reads parameters_ rather than the fields Start fills, because the slot calls this right
    // after instantiating the weapon.
    const engine::Template* original = engine::Resources::Load(parameters_->projectileTemplate);
    if (!original) {
        projectile() = nullptr;
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->transform()->localPosition = kParkedPosition;
    if (auto* line = copy->GetComponent<engine::LineRenderer>()) line->SetEnabled(false);
    projectile() = copy;
}

void BeamWeapon::ShootFromTo(const glm::vec3& startPosition, engine::GameObject* target) {
    // CountCharge comes first, so the charge is counted even when no projectile is loaded. The
    // code below dereferences target unchecked and relies on a true result meaning there is one.
    if (!CountCharge(target) || !projectile()) return;
    PlasmaShot shot;
    engine::GameObject* copy = engine::Instantiate(*projectile());
    shot.GO = copy;
    shot.Target = target;
    shot.Begin = startPosition;
    shot.End = target->transform()->position();
    if (auto* line = copy->GetComponent<engine::LineRenderer>()) {
        line->SetEnabled(true);
        line->SetPositions({shot.Begin, shot.End});
        shot.Line = line;
    }
    // projectileSpeed is the beam's duration in seconds of game time.
    shot.RemoveAt = engine::Time::time() + projectileSpeed;
    shots().push_back(shot);
    if (ah) ah->playBeam();
}

void BeamWeapon::DoUpdate() {
    std::vector<PlasmaShot>& beams = shots();
    for (std::size_t i = 0; i < beams.size();) {
        PlasmaShot& shot = beams[i];
        // The target's reference reads empty once its object is gone; the beam then ends without
        // another hit.
        bool over = !shot.Target;
        if (!over) {
            shot.End = shot.Target->transform()->position();
            if (shot.Line) shot.Line->SetPosition(1, shot.End);
            if (auto* ship = shot.Target->GetComponent<EnemyFighterShip>()) ship->GotHit(power);
            // Tested after the hit, so the step that ends a beam still hurts. A beam fired at 10 s
            // for 2 s burns through 12 s and ends on the first step later than that, with one last
            // hit.
            over = engine::Time::time() > shot.RemoveAt;
        }
        if (!over) {
            ++i;
            continue;
        }
        if (shot.Line) shot.Line->SetEnabled(false);
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        // Called for each beam, not just the last, to balance the playBeam made when it was fired.
        if (ah) ah->stopBeam();
        // Erasing moves the next beam into this index, so every beam is still handled once this step.
        beams.erase(beams.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace game
