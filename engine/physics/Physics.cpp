/*
 * Finds what a ray hits and moves bodies. Physics::Raycast goes through the registered colliders,
 * and each hit shortens the reach allowed for the next; the box collider answers by clipping the
 * ray in its own local space. Forces gather in a body's force_ until Integrate turns them into
 * velocity and movement, then clears them. Explosion pushes and spin share one centre of mass, the
 * box's centre when there is one.
 */
#include "engine/physics/Physics.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Slab test in the box's local space; distances are carried back to world space.
    glm::mat4 toLocal = transform()->worldToLocalMatrix();
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    glm::vec3 half = glm::abs(size) * 0.5f;
    // Starting at 0 rules out boxes behind the origin. A ray that starts inside keeps tMin at 0
    // and axisHit at -1, which gives distance 0 and a normal facing back along the ray.
    float tMin = 0.0f, tMax = 1e30f;
    int axisHit = -1;
    float sign = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t1 = (-half[axis] - o[axis]) / d[axis];
        float t2 = (half[axis] - o[axis]) / d[axis];
        // The sign tells which face is entered. With half 0.5, an origin at -2 and direction 1
        // enter the low face at t = 1.5 with sign -1; from 2 with direction -1 the two are swapped
        // and the high face gives sign 1.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tMin) {
            tMin = t1;
            axisHit = axis;
            sign = s;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // The local parameter t is the same along the world ray, since the map is affine.
    glm::vec3 worldPoint = ray.origin + ray.direction * tMin;
    float distance = glm::length(worldPoint - ray.origin);
    if (distance > maxDistance) return false;
    glm::vec3 localNormal(0.0f);
    if (axisHit >= 0) localNormal[axisHit] = sign;
    hit.point = worldPoint;
    hit.distance = distance;
    // Normals need the inverse transpose of the local-to-world matrix, and toLocal is already that
    // inverse. This keeps them perpendicular to the face under uneven scaling.
    hit.normal = axisHit >= 0
                     ? glm::normalize(glm::vec3(glm::transpose(toLocal) * glm::vec4(localNormal, 0.0f)))
                     : -ray.direction;
    return true;
}

glm::vec3 BoxCollider::worldCenter() const { return transform()->TransformPoint(center); }

void BoxCollider::Attached() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh || renderer->mesh->vertices.empty()) return;
    glm::vec3 low = renderer->mesh->boundsMin(), high = renderer->mesh->boundsMax();
    center = (low + high) * 0.5f;
    size = high - low;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Ray r = ray;
    if (glm::dot(r.direction, r.direction) < 1e-12f) return false;
    r.direction = glm::normalize(r.direction);
    bool found = false;
    // In scene order, and a later collider at the same distance wins, as it always has.
    for (Component* c : Engine::Current().Registered(ComponentKind::Collider)) {
        GameObject* go = c->gameObject();
        if (!c->enabled() || !go->activeInHierarchy() || !(layerMask & (1 << go->layer))) continue;
        auto* collider = static_cast<Collider*>(c);
        RaycastHit candidate;
        // The box rejects only distances above the limit, so an equal one still replaces the
        // earlier hit.
        if (collider->Raycast(r, found ? hit.distance : maxDistance, candidate)) {
            candidate.collider = collider;
            candidate.transform = go->transform();
            hit = candidate;
            found = true;
        }
    }
    return found;
}

void Rigidbody::AddForce(const glm::vec3& force) { force_ += force; }

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (auto* box = GetComponent<BoxCollider>()) return box->worldCenter();
    return transform()->position();
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius) {
    glm::vec3 away = worldCenterOfMass() - position;
    float distance = glm::length(away);
    if (radius > 0.0f && distance > radius) return;
    // A body right at the blast has no direction away from it; it goes up.
    glm::vec3 direction = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    // With force 100, radius 10 and distance 4, the push is 100 * 0.6 = 60.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    force_ += direction * force * falloff;
}

void Rigidbody::Integrate(float dt) {
    if (isKinematic) {
        force_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 acceleration = force_ / mass + (useGravity ? kGravity : glm::vec3(0.0f));
    velocity += acceleration * dt;
    // The clamp stops strong drag from reversing the motion: drag 30 with dt 0.05 would give a
    // factor of -0.5.
    velocity *= std::max(0.0f, 1.0f - drag * dt);
    angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
    force_ = glm::vec3(0.0f);

    Transform* t = transform();
    // Read before the object moves, since the displacement is added to it below; read afterwards,
    // the move would be counted twice.
    glm::vec3 centre = worldCenterOfMass();
    t->SetPosition(t->position() + velocity * dt);
    float speed = glm::length(angularVelocity);
    if (speed > 1e-6f) {
        // The body turns about its centre of mass: a fragment whose pivot is the ship's centre tumbles in
        // place instead of swinging round the wreck.
        glm::quat spin = glm::angleAxis(speed * dt, angularVelocity / speed);
        glm::vec3 movedCentre = centre + velocity * dt;
        t->SetPosition(movedCentre + spin * (t->position() - movedCentre));
        // The spin is multiplied on the left because angularVelocity is about world axes;
        // normalizing stops rounding errors from building up.
        t->SetRotation(glm::normalize(spin * t->rotation()));
    }
}

}  // namespace engine
