#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"

// The rules the orange beam and the plasma share: a beam is a copy of the weapon's parked projectile,
// drawn as a line from the slot to its enemy, that hurts the enemy every fixed step until its time is up.
// Both shot records (OrangeBeamShot, PlasmaShot) have the same fields, so one set of rules serves both.
namespace game::beams {

// Where a weapon parks its projectile copy, out of sight.
inline constexpr glm::vec3 kParkedPosition{-100.0f, 0.0f, 0.0f};

// Spawns the template's copy that every beam is cloned from, parked and with its line off; nullptr when
// the template is missing.
inline engine::GameObject* LoadParkedProjectile(const std::string& templatePath) {
    const engine::Template* original = engine::Resources::Load(templatePath);
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->transform()->localPosition = kParkedPosition;
    if (auto* line = copy->GetComponent<engine::LineRenderer>()) line->SetEnabled(false);
    return copy;
}

// Starts one beam from `start` at the target's object, lasting `duration` seconds of game time.
template <typename Shot>
void Fire(std::vector<Shot>& shots, const engine::GameObject& projectile, const glm::vec3& start,
          engine::GameObject& target, float duration, AudioHandlerScript* ah) {
    Shot shot;
    engine::GameObject* copy = engine::Instantiate(projectile);
    shot.GO = copy;
    shot.Target = &target;
    shot.Begin = start;
    shot.End = target.transform()->position();
    if (auto* line = copy->GetComponent<engine::LineRenderer>()) {
        line->SetEnabled(true);
        line->SetPositions({shot.Begin, shot.End});
        shot.Line = line;
    }
    shot.RemoveAt = engine::Time::time() + duration;
    shots.push_back(shot);
    if (ah) ah->playBeam();
}

// One fixed step of every beam: each follows and hurts its enemy, and ends when its time is up or its
// enemy's object is gone. The beam sound stops with the last beam.
template <typename Shot>
void Step(std::vector<Shot>& shots, float power, AudioHandlerScript* ah) {
    for (std::size_t i = 0; i < shots.size();) {
        Shot& shot = shots[i];
        bool over = !shot.Target;
        if (!over) {
            shot.End = shot.Target->transform()->position();
            if (shot.Line) shot.Line->SetPosition(1, shot.End);
            if (auto* ship = shot.Target->template GetComponent<EnemyFighterShip>()) ship->GotHit(power);
            over = engine::Time::time() > shot.RemoveAt;
        }
        if (!over) {
            ++i;
            continue;
        }
        if (shot.Line) shot.Line->SetEnabled(false);
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        if (shots.size() == 1 && ah) ah->stopBeam();
        // Erasing moves the next beam into this index, so every beam is still handled once this step.
        shots.erase(shots.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace game::beams
