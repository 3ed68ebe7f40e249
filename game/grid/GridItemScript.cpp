#include "game/grid/GridItemScript.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"

#include "game/FrameScale.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/visual_effects/CubicMovementScript.hpp"

namespace game {

namespace {

// A tile taken by a special tile shows its trails running at this speed.
constexpr float kTrailSpeed = 0.2f;

constexpr float kStartScale = 0.1f;
constexpr float kGlidePerStep = 0.5f;
constexpr float kArrived = 0.000001f;
constexpr float kGrowPerStep = 0.15f;
constexpr float kGrown = 0.96f;
constexpr float kShrinkRate = 40.0f;
constexpr glm::vec3 kVanishedScale{0.001f};
constexpr float kVanished = 0.01f;

// Calls `visit` on the object and every descendant, depth first; inactive branches only when asked.
void Walk(engine::GameObject* go, bool includeInactive,
          const std::function<void(engine::GameObject*)>& visit) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    visit(go);
    for (engine::Transform* child : go->transform()->children())
        Walk(child->gameObject(), includeInactive, visit);
}

}  // namespace

void GridItemScript::Start() {
    Walk(gameObject(), false, [this](engine::GameObject* go) {
        if (go->name.find("Item") != std::string::npos) theItem = go;
        if (go->name == "TrailRenderers") trailRenderers = go;
    });
    // The glow is switched off in the template, so it is looked for among the hidden children too.
    Walk(gameObject(), true, [this](engine::GameObject* go) {
        if (go->name == "SelectionGlow") selectionGlow_ = go;
    });
    if (selectionGlow_) glowRestScale_ = selectionGlow_->transform()->localScale;
    if (trailRenderers) trailRenderers->SetActive(false);
    if (theItem) itemRestRotation_ = theItem->transform()->localRotation;
    // Neighbours start a little apart in their rocking; the cell's place is all a tile knows this early.
    const glm::vec3 at = transform()->localPosition;
    wobblePhase_ = std::fmod(std::abs(at.x * 0.37f + at.y * 0.23f), 1.0f);
    gameObject()->layer = GameGrid::kTileLayer;
    colliderRef = GetComponent<engine::Collider>();
    transform()->localScale = glm::vec3(kStartScale);
}

void GridItemScript::Update() {
    if (!theItem) return;
    engine::Transform* item = theItem->transform();
    const float dt = engine::Time::deltaTime();
    if (WOBBLE_DEGREES != 0.0f && WOBBLE_SECONDS > 0.0f) {
        // The angle is set from the phase each frame, never added up, so no run of frames can carry the
        // tile past its small angle.
        wobblePhase_ = std::fmod(wobblePhase_ + FrameScale() / (kTunedFrameRate * WOBBLE_SECONDS), 1.0f);
        const float degrees = WOBBLE_DEGREES * std::sin(glm::two_pi<float>() * wobblePhase_);
        item->localRotation =
            itemRestRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(WOBBLE_AXIS));
    }
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        if (shakeLeft_ == 0.0f) {
            endShake();
        } else {
            // Three swings that die away: a firm "no" rather than a wobble.
            const float left = shakeLeft_ / kShakeSeconds;
            const float swing = std::sin(glm::two_pi<float>() * 3.0f * (1.0f - left));
            item->localPosition = shakeRest_ + shakeDirection_ * (kShakeReach * left * swing);
        }
    }
}

void GridItemScript::Shake(const glm::vec3& direction) {
    if (!theItem || theItem.get() == gameObject() || glm::length(direction) == 0.0f) return;
    if (shakeLeft_ <= 0.0f) shakeRest_ = theItem->transform()->localPosition;
    shakeDirection_ = glm::normalize(direction);
    shakeLeft_ = kShakeSeconds;
}

void GridItemScript::endShake() {
    if (theItem && theItem.get() != gameObject()) theItem->transform()->localPosition = shakeRest_;
    shakeLeft_ = 0.0f;
}

void GridItemScript::FixedUpdate() {
    if (destroyed_) return;
    engine::Transform* self = transform();
    if (ongoingMovement) {
        self->localPosition = engine::MoveTowards(self->localPosition, targetPosition, kGlidePerStep);
        if (glm::distance(self->localPosition, targetPosition) < kArrived) {
            self->localPosition = targetPosition;
            ongoingMovement = false;
            OnMovementDone.Raise();
        }
    } else if (scaleAndEnable) {
        self->localScale += glm::vec3(kGrowPerStep);
        if (self->localScale.x > kGrown) scaleAndEnable = false;
    } else if (MovingAndDestroying) {
        engine::Transform* shrinking = theItem ? theItem->transform() : self;
        const glm::vec3 before = shrinking->localScale;
        const float f = std::clamp(engine::Time::deltaTime() * kShrinkRate, 0.0f, 1.0f);
        shrinking->localScale = before + (kVanishedScale - before) * f;
        if (glm::distance(before, kVanishedScale) < kVanished) {
            MovingAndDestroying = false;
            ToBeRemoved = false;
            OnRemoved.Raise(this);
            engine::Object::Destroy(gameObject());
        }
    }
}

std::array<int, 2> GridItemScript::GetPosition() const { return {row, col}; }

void GridItemScript::MoveTo(engine::Transform* t) {
    if (!t) return;
    MoveToPosition(t->localPosition);
}

void GridItemScript::MoveToPosition(const glm::vec3& target) {
    SetSelected(false);
    targetPosition = target;
    ongoingMovement = true;
}

void GridItemScript::ScaleUp() {
    targetPosition = transform()->localPosition;
    scaleAndEnable = true;
}

void GridItemScript::AnimateDestroy() {
    if (MovingAndDestroying) return;
    SetSelected(false);
    engine::Collider* collider = colliderRef ? colliderRef.get() : GetComponent<engine::Collider>();
    if (collider) {
        // Off at once so no ray cast of this frame can still pick the tile; gone at the end of it.
        collider->SetEnabled(false);
        engine::Object::Destroy(collider);
    }
    MovingAndDestroying = true;
}

void GridItemScript::StartDestroying() {
    DisableCollider();
    if (GameGrid* board = parent.get()) {
        board->InitiateItemRemoval(this, true);
    } else {
        AnimateDestroy();
    }
}

void GridItemScript::DestroyInstant() {
    DisableCollider();
    destroyed_ = true;
    ongoingMovement = false;
    scaleAndEnable = false;
    MovingAndDestroying = false;
    // Hidden now; the object itself goes at the end of the frame, without ever raising OnRemoved.
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

void GridItemScript::MarkForspecialRemove() {
    DisableCollider();
    if (!trailRenderers) return;
    trailRenderers->SetActive(true);
    if (auto* trail = trailRenderers->GetComponentInChildren<CubicMovementScript>())
        trail->SPEED = kTrailSpeed;
}

void GridItemScript::DisableCollider() {
    if (colliderRef) colliderRef->SetEnabled(false);
}

void GridItemScript::EnableCollider() {
    if (colliderRef) colliderRef->SetEnabled(true);
}

bool GridItemScript::isMoving() const {
    return ongoingMovement || MovingAndDestroying || scaleAndEnable || ToBeRemoved;
}

void GridItemScript::MarkForRemoval() { ToBeRemoved = true; }

void GridItemScript::SetRowcol(int r, int c) {
    row = r;
    col = c;
}

void GridItemScript::SetParent(GameGrid* gg) { parent = gg; }

void GridItemScript::SetName(const std::string& name) { gemName = name; }

std::string GridItemScript::GetName() const { return gemName; }

void GridItemScript::SetSelected(bool selected) {
    if (selected == selected_) return;
    // The lift starts from where the part rests, not from a swing of the shake.
    if (shakeLeft_ > 0.0f) endShake();
    selected_ = selected;
    showGlow(1.0f);
    // A tile whose visible part is its own object would fight the glide and the grow-in; it glows only.
    if (!theItem || theItem.get() == gameObject()) return;
    engine::Transform* item = theItem->transform();
    if (selected) {
        itemRestPosition_ = item->localPosition;
        itemRestScale_ = item->localScale;
        item->localPosition = itemRestPosition_ + glm::vec3(0.0f, 0.0f, -kSelectedLift);
        item->localScale = itemRestScale_ * kSelectedScale;
    } else {
        item->localPosition = itemRestPosition_;
        item->localScale = itemRestScale_;
    }
}

void GridItemScript::SetHinted(bool hinted, float pulse) {
    hinted_ = hinted;
    showGlow(kHintGlowLow + (kHintGlowHigh - kHintGlowLow) * std::clamp(pulse, 0.0f, 1.0f));
}

void GridItemScript::showGlow(float size) {
    if (!selectionGlow_) return;
    selectionGlow_->SetActive(selected_ || hinted_);
    selectionGlow_->transform()->localScale = glowRestScale_ * (selected_ || !hinted_ ? 1.0f : size);
}

}  // namespace game
