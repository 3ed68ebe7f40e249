#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class Material;

// Sparks, smoke and exhaust: small camera-facing squares that are born at the object, fly, fade and die.
// Particles come from Emit(n) bursts and, while playing, from a steady rate. The simulation runs in the
// component's LateUpdate on game time (so after the frame's movement, and the same headless), the
// renderer only draws what it finds. Particles leave in a cone around the object's forward (+z).
class ParticleSystem : public Component {
public:
    enum class SimulationSpace {
        Local,  // particles move with the object
        World,  // particles stay where they were born when the object moves
    };

    // A value drawn between two bounds (both included) for each new particle.
    struct Range {
        float min = 1.0f;
        float max = 1.0f;
    };

    // One colour of the colour-over-life gradient; `time` runs 0 (birth) to 1 (death).
    struct ColorKey {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    struct Particle {
        glm::vec3 position{0.0f};  // in the simulation space
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        glm::vec4 startColor{1.0f};
    };

    ParticleSystem() : Component(ComponentKind::ParticleSystem) {}
    ParticleSystem(const ParticleSystem&) = default;

    std::shared_ptr<Material> material;  // none draws additive soft dots
    bool playOnAwake = true;             // play from the first frame
    bool looping = true;                 // off: the steady emission stops after `duration` seconds of playing
    float duration = 5.0f;
    float rateOverTime = 10.0f;  // particles per second while playing
    int maxParticles = 1000;
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{5.0f, 5.0f};
    Range startSize{0.2f, 0.2f};
    glm::vec4 startColor{1.0f};
    // Multiplies the start colour over each particle's life; empty keeps it.
    std::vector<ColorKey> colorOverLifetime;
    // Size at birth and at death, as factors of the start size.
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};
    glm::vec3 gravity{0.0f};     // world acceleration, units per second squared
    float drag = 0.0f;           // fraction of the speed lost per second
    float spreadAngle = 25.0f;   // half-angle of the emission cone in degrees; 180 emits all round
    float emitterRadius = 0.0f;  // particles start anywhere within this distance of the object
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Starts the steady emission (from the start of `duration`).
    void Play();
    // Stops the steady emission; living particles die out unless `clear` removes them now.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Adds `count` particles at once (capped at maxParticles), whether playing or not.
    void Emit(int count);

    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's world position, colour and size now.
    glm::vec3 WorldPosition(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances every particle by `dt` seconds and emits what the rate asks for; LateUpdate calls it.
    void Simulate(float dt);

    // Starts playing when the system first runs, if playOnAwake is on (so its creator can turn it off).
    void Start() override;
    void LateUpdate() override;

private:
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractional particles owed by the rate
};

}  // namespace engine
