/*
 * Emits, moves, ages and removes particles, and works out their colour and size for drawing.
 * LateUpdate passes the frame time to Simulate, which advances the living particles before
 * emitting new ones. Positions are kept in world or local space according to simulationSpace, and
 * WorldPosition hides the difference.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

namespace {

float Draw(const ParticleSystem::Range& r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }

// A unit direction within `halfAngle` degrees of +z, spread evenly over the cap of the sphere.
glm::vec3 ConeDirection(float halfAngle) {
    float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so a uniform z spreads directions evenly; a
    // uniform angle would crowd them around the axis.
    float z = Random::Range(cosMax, 1.0f);
    float phi = Random::Range(0.0f, 6.2831853f);
    // Rounding could push the difference just below zero, and the root would then be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

// Restarts the clock only; particles still alive stay.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitDebt_ = 0.0f;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // At the cap the rest of the request is dropped, not saved for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p;
    glm::vec3 direction = ConeDirection(spreadAngle);
    glm::vec3 offset = emitterRadius > 0.0f ? Random::insideUnitSphere() * emitterRadius : glm::vec3(0.0f);
    p.velocity = direction * Draw(startSpeed);
    p.position = offset;
    // World particles take the emitter's pose once, at birth, and no longer follow it; local ones
    // keep moving with the object.
    if (simulationSpace == SimulationSpace::World) {
        Transform* t = transform();
        p.position = t->position() + t->rotation() * offset;
        p.velocity = t->rotation() * p.velocity;
    }
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(Draw(startLifetime), 1e-4f);
    p.startSize = Draw(startSize);
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Ageing first, so a particle lives exactly its lifetime and one born this step is drawn where it
    // started.
    glm::vec3 g = gravity;
    // Gravity is given in world space, so it is turned into the object's frame to keep pulling the
    // same way when the object rotates.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform()->rotation()) * gravity;
    // Exponential decay makes two half steps slow a particle as much as one full step.
    float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // A stopped system still gets this far, so its last particles fade out normally.
    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ > duration) {
        playing_ = false;
        return;
    }
    emitDebt_ += rateOverTime * dt;
    // The fraction carries over: a rate of 10 with a step of 0.25 owes 2.5, emits 2 and keeps 0.5.
    int due = int(emitDebt_);
    emitDebt_ -= float(due);
    Emit(due);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.startColor;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const auto& keys = colorOverLifetime;
    // Used when t lies past the last key.
    glm::vec4 factor = keys.back().color;
    if (t <= keys.front().time) {
        factor = keys.front().color;
    } else {
        for (size_t i = 1; i < keys.size(); ++i) {
            // The first key at or after t ends the search, so keys must be in ascending time
            // order.
            if (t <= keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
                factor = glm::mix(keys[i - 1].color, keys[i].color, f);
                break;
            }
        }
    }
    return p.startColor * factor;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

}  // namespace engine
