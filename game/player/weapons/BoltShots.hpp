#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/LineRenderer.hpp"

// The rules the standard laser's bolts and the turret's tracers share: a bolt is a short line of its own
// that flies from where it was fired to where its enemy was then (it does not follow the enemy), and hits
// once its tail has arrived. Both shot records (LaserShot, TurretShot) have the same fields.
namespace game::bolts {

// The hit counts once a bolt's tail is this close to where it was aimed.
inline constexpr float kHitDistance = 1.0f;

// A new bolt on an object of its own: from `begin` towards the fixed `target`, drawn at most `length`
// long with `material`; `look`, when given, lends it its widths and colours.
template <typename Shot>
Shot Launch(const char* name, const glm::vec3& begin, const glm::vec3& target, float length,
            std::shared_ptr<engine::Material> material, const engine::LineRenderer* look = nullptr) {
    Shot shot;
    shot.Begin = begin;
    shot.Target = target;
    shot.End = engine::MoveTowards(begin, target, length);
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->material = std::move(material);
    if (look) {
        line->startWidth = look->startWidth;
        line->endWidth = look->endWidth;
        line->startColor = look->startColor;
        line->endColor = look->endColor;
    }
    line->SetPositions({shot.Begin, shot.End});
    line->SetEnabled(true);
    shot.GO = object;
    shot.Line = line;
    return shot;
}

// Moves every bolt by `speed`, tail and head, each exactly once (also when an earlier one arrives in the
// same step), and ends those whose tail has arrived. Returns how many arrived: one hit each.
template <typename Shot>
int Advance(std::vector<Shot>& shots, float speed) {
    int arrived = 0;
    for (size_t i = 0; i < shots.size();) {
        Shot& shot = shots[i];
        shot.Begin = engine::MoveTowards(shot.Begin, shot.Target, speed);
        shot.End = engine::MoveTowards(shot.End, shot.Target, speed);
        if (shot.Line) shot.Line->SetPositions({shot.Begin, shot.End});
        if (glm::distance(shot.Begin, shot.Target) >= kHitDistance) {
            ++i;
            continue;
        }
        if (shot.GO) engine::Object::Destroy(shot.GO.get());
        shots.erase(shots.begin() + std::ptrdiff_t(i));
        ++arrived;
    }
    return arrived;
}

}  // namespace game::bolts
