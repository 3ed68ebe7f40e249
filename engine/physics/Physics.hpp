#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct RaycastHit {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // The nearest enabled collider on an active object whose layer is in `layerMask` that the ray meets
    // within `maxDistance`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = kAllLayers);
};

}  // namespace engine
