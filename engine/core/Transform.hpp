#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"

namespace engine {

// Position, rotation and scale of a game object, relative to its parent, and the object hierarchy.
// Left-handed world, y up, z forward; Euler angles in degrees applied Z, then X, then Y. Every object has
// exactly one, made with the object.
class Transform : public Component {
public:
    Transform() = default;
    // A copy takes the local values only; the hierarchy is rebuilt by whoever copies the tree.
    Transform(const Transform& other);

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World-space position.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    // World-space rotation.
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // Scale of the whole chain (approximate under rotated, non-uniform parents).
    glm::vec3 lossyScale() const;

    // World-space Euler angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    // Model matrix: local to world.
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Rotates by Euler angles about the local axes.
    void Rotate(const glm::vec3& eulerDegrees);
    // Turns so that forward points at the target, with world up (or `worldUp`) as up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    // Turns position and rotation about an axis through a point by an angle in degrees.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world position, rotation and scale unless `worldPositionStays` is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    const std::vector<Transform*>& children() const { return children_; }
    // The direct child with that name, or a path of names separated by '/'; nullptr when there is none.
    Transform* Find(std::string_view name) const;
    // The top of this hierarchy.
    Transform* root();
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Engine;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// Euler angles (degrees, Z then X then Y) to a rotation and back; the angles come back in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// Turns `from` towards `to` by at most `maxDegrees`, landing exactly on `to` when that close.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// The angle in radians between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b);
// Moves `current` towards `target` by at most `maxDistance`, landing exactly on it when that close.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
// Smooth ease-in-out between 0 and 1 over t in [0, 1], as the menus' slides use.
float EaseInOut(float from, float to, float t);

}  // namespace engine
