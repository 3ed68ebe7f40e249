#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

// A shape ray casts can hit. Disabled colliders are not hit.
class Collider : public Component {
public:
    // Where the ray meets the shape within maxDistance, in world space.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

// A box in the object's local space, turned and scaled with it.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
