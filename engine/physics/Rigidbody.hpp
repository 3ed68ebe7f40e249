#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

// Simple rigid-body motion: velocity and spin, with drag and gravity. There are no contacts; the game only
// pushes debris around with forces. The engine integrates every enabled body on an active object in its
// physics step, after all FixedUpdate calls of the fixed step, so the forces added during the step count
// whichever component added them first.
class Rigidbody : public Component {
public:
    Rigidbody() : Component(ComponentKind::Rigidbody) {}
    Rigidbody(const Rigidbody&) = default;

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
    // A force applied over the next fixed step, pushing the centre of mass away from `position`: full
    // strength at the point, fading linearly to nothing at `radius`, none beyond it (no radius: no fade).
    void AddExplosionForce(float force, const glm::vec3& position, float radius);

    // Where forces act and spin turns about, in world space: the centre of the object's BoxCollider when
    // it has one, else the object's position.
    glm::vec3 worldCenterOfMass() const;

private:
    friend class Engine;
    // One physics step of `dt` seconds: forces, gravity and drag into velocity, velocity into position.
    void Integrate(float dt);

    glm::vec3 force_{0.0f};
};

}  // namespace engine
