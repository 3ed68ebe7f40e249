/*
 * Derives world placement from a tree of local positions, rotations and scales. World values are
 * not cached: reads walk up the parent chain, and world setters convert their argument into the
 * parent's space before storing it, so moving a parent carries its children along at once.
 * SetParent changes both sides of a link together, then tells the engine. The free functions
 * convert rotations and step or ease values towards a target.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/EngineAccess.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its argument, so -90 arrives here unchanged and becomes 270.
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative number can land on 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

// The rightmost factor applies first: with scale 2 and position x = 10, local x = 1 becomes 2,
// then 12. The parent's matrix applies after that.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a unit localRotation, for which the conjugate equals the inverse, and non-zero scale
// components. The parent's inverse stands on the right because it must act on the world point
// first.
glm::mat4 Transform::worldToLocalMatrix() const {
    // The inverse of translate * rotate * scale, taken part by part: cheaper than a general 4x4 inverse,
    // and every ray cast asks it of each collider on the ray's layer.
    glm::mat4 local = glm::scale(glm::mat4(1.0f), 1.0f / localScale) *
                      glm::mat4_cast(glm::conjugate(localRotation)) *
                      glm::translate(glm::mat4(1.0f), -localPosition);
    return parent_ ? local * parent_->worldToLocalMatrix() : local;
}

// localPosition is already in the parent's space, so this object's own rotation and scale play no
// part.
glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f))
                   : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

// Solves parent rotation * local = world for local; normalizing keeps rounding errors from
// building up.
void Transform::SetRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Multiplying on the right turns about the local axes; RotateAround multiplies on the left to turn
// about a world axis.
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    localRotation = glm::normalize(localRotation * EulerToQuat(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned, then added back: 90 degrees about y through (1, 0, 0)
    // takes (1, 0, 2) to (3, 0, 0).
    SetPosition(point + turn * (position() - point));
    SetRotation(glm::normalize(turn * rotation()));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a loop
    // Read before the links change; afterwards the same local values would describe a different
    // place.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides by the size and restores the sign: world scale 6 under parent scale -2 gives -3.
        // A zero parent component yields 0 instead of infinity.
        localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
    }
    // Sent once the links are in place, so the engine sees the new parent, and also when the world
    // placement is not kept.
    detail::EngineAccess::ObjectActiveChanged(Engine::Current(), gameObject());
    // Only a new parent can change the scene; a detached object stays in the one it is in.
    if (parent_ && parent_->gameObject()->scene() != gameObject()->scene()) {
        detail::EngineAccess::MoveToScene(Engine::Current(), gameObject(), parent_->gameObject()->scene());
    }
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name == head) {
            if (slash == std::string_view::npos) return child;
            // When this child lacks the rest of the path, the search goes on to later siblings of
            // the same name.
            if (Transform* found = child->Find(name.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// An object counts as a child of itself, which SetParent relies on for its loop test; a null
// argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Inverts EulerToQuat, so both must keep the same turn order. x comes from asin and lies within 90
// degrees of zero, so other angles may return for the same rotation: (100, 0, 0) comes back as
// (80, 180, 180).
glm::vec3 QuatToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // For R = Ry * Rx * Rz, row 1 column 2 is -sin(x). glm is column-major: m[column][row].
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        // Both arguments carry the factor cos(x), which is positive here and cancels out in atan2.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // A tiny cross product means parallel vectors or a zero up, neither of which fixes a roll. The
    // z axis steps in unless forward is mostly along it, then x.
    if (glm::length(glm::cross(f, u)) < 1e-6f) {
        // Forward along up: any up perpendicular to forward will do.
        u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    return glm::quatLookAtLH(f, u);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = glm::degrees(AngleBetween(from, to));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // The fraction of the way to go: 90 degrees apart with a limit of 30 gives a third.
    return glm::slerp(from, to, maxDegrees / angle);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so abs picks the shorter way. The dot is the cosine of half
    // the angle, and the cap keeps rounding from pushing acos out of its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters for a negative maxDistance, which would otherwise reach the division
    // with no distance.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float EaseInOut(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The slope is zero at both ends; t = 0.25 gives 0.15625, so going from 0 to 8 has reached
    // 1.25.
    float s = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * s;
}

}  // namespace engine
