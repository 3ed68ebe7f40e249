#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

// Simple rigid-body motion: velocity and spin integrated every fixed step, with drag and gravity. There
// are no contacts; the game only pushes debris around with forces.
class Rigidbody : public Component {
public:
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

    // A force in newtons applied over the next fixed step.
    void AddForce(const glm::vec3& force);
    // An instant change of velocity.
    void AddImpulse(const glm::vec3& impulse) { velocity += impulse / mass; }
    void AddTorque(const glm::vec3& torque);
    // A push away from a point, fading to nothing at `radius`.
    void AddExplosionForce(float force, const glm::vec3& position, float radius);

    void FixedUpdate() override;

private:
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
};

}  // namespace engine
