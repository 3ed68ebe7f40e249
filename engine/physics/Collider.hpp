#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

// A shape ray casts can hit. Disabled colliders are not hit. The engine keeps every collider in a registry,
// so a ray cast looks at colliders only, never at the whole world.
class Collider : public Component {
public:
    // Where the ray meets the shape within maxDistance, in world space.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    Collider() : Component(ComponentKind::Collider) {}
    Collider(const Collider&) = default;
};

// A box in the object's local space, turned and scaled with it. Added to an object whose MeshRenderer has
// a mesh, it takes that mesh's bounds, so a collider on a hull fragment fits the fragment; values set
// after adding it win.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // The box's centre in world space.
    glm::vec3 worldCenter() const;

protected:
    // Fits the box to the object's mesh when it has one.
    void Attached() override;
};

}  // namespace engine
