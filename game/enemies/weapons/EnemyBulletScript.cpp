#include "game/enemies/weapons/EnemyBulletScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/Names.hpp"
#include "game/main_game/TheGame.hpp"

namespace game {

namespace {

// Bolts aim a little below the camera, where the player's ship sits.
constexpr glm::vec3 kAimBelowCamera{0.0f, -2.0f, 0.0f};
constexpr float kLandingDistance = 0.1f;

}  // namespace

void EnemyBulletScript::Start() {
    target = engine::GameObject::Find(names::kMainCamera);
    if (target) theGameScript = target->GetComponent<TheGame>();
    origPos = transform()->localPosition;
    // Without a camera there is nothing to fly to: the bolt lands where it is, harmlessly.
    targetPosition = target ? target->transform()->position() + kAimBelowCamera : transform()->position();
}

void EnemyBulletScript::FixedUpdate() {
    engine::Transform* t = transform();
    t->SetPosition(engine::MoveTowards(t->position(), targetPosition, SPEED));
    if (glm::distance(t->position(), targetPosition) >= kLandingDistance) return;
    // Off at once: the object goes at the end of the frame, and a later fixed step of this frame must not
    // land the same bolt twice.
    SetEnabled(false);
    if (theGameScript) theGameScript->PlayerGotHit(POWER, false);
    engine::Object::Destroy(gameObject());
}

}  // namespace game
