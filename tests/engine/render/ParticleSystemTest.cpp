/*
 * Checks emission, ageing, motion and looks of particles, with the random ranges narrowed to
 * single values so that counts and positions can be worked out beforehand. Some tests let the
 * engine run frames at a fixed step, others call Simulate to advance the system by one exact step.
 * Counts from a steady rate are allowed to be one off, as emission is spread over frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"

#include "tests/support/Headless.hpp"

using engine::ParticleSystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A system that only emits when told, with fixed values so a test can predict every particle.
struct Emitter {
    engine::Engine engine{testing_support::HeadlessOptions()};
    ParticleSystem* system = nullptr;

    // Turning playOnAwake off before any frame runs keeps the system idle until Emit or Play is
    // called. Equal ends in each range remove the randomness, and a spread of zero sends the
    // particles straight along the object's forward axis.
    explicit Emitter(bool playing = false) {
        engine::GameObject* go = engine::GameObject::Create("Sparks");
        system = go->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->startLifetime = {1.0f, 1.0f};
        system->startSpeed = {2.0f, 2.0f};
        system->spreadAngle = 0.0f;
        if (playing) system->Play();
    }
};

}  // namespace

TEST(ParticleSystem, BurstsLiveTheirLifetimeThenDie) {
    Emitter e;
    e.system->Emit(5);
    EXPECT_EQ(e.system->particleCount(), 5);
    e.engine.RunFor(0.9, kFrame);
    EXPECT_EQ(e.system->particleCount(), 5);
    // The total is now 1.1 s, past the lifetime of 1 s, whereas 0.9 s was still short of it.
    e.engine.RunFor(0.2, kFrame);
    EXPECT_EQ(e.system->particleCount(), 0);
}

TEST(ParticleSystem, BurstsAreCappedAtMaxParticles) {
    Emitter e;
    e.system->maxParticles = 8;
    e.system->Emit(5);
    // Only 3 of these 5 fit: 5 are alive already and the cap is 8.
    e.system->Emit(5);
    EXPECT_EQ(e.system->particleCount(), 8);
}

TEST(ParticleSystem, SteadyRateEmitsWhilePlayingAndStopsWhenStopped) {
    Emitter e(true);
    e.system->rateOverTime = 30.0f;
    // Ten seconds outlast the two that are run, so no particle dies and the count shows emission
    // alone: 30 per second for 1 s.
    e.system->startLifetime = {10.0f, 10.0f};
    e.engine.RunFor(1.0, kFrame);
    EXPECT_NEAR(e.system->particleCount(), 30, 1);
    e.system->Stop();
    e.engine.RunFor(1.0, kFrame);
    EXPECT_NEAR(e.system->particleCount(), 30, 1);
    // Passing true also removes the living particles, where the plain Stop above only ended
    // emission.
    e.system->Stop(true);
    EXPECT_EQ(e.system->particleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakeStartsOnTheFirstFrameAndANonLoopingSystemEndsAfterItsDuration) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* system = engine::GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    // A frame of zero length is enough to start playing and uses up none of the duration. Emission
    // then lasts 0.5 s at 20 per second, which gives 10 particles, and the remaining 1.5 s must
    // add none.
    engine.Frame(0.0);
    EXPECT_TRUE(system->isPlaying());
    system->looping = false;
    system->duration = 0.5f;
    system->rateOverTime = 20.0f;
    system->startLifetime = {10.0f, 10.0f};
    engine.RunFor(2.0, kFrame);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_NEAR(system->particleCount(), 10, 1);
}

TEST(ParticleSystem, ParticlesFlyAlongForwardAndFallWithGravity) {
    Emitter e;
    e.system->gravity = {0.0f, -10.0f, 0.0f};
    e.system->simulationSpace = ParticleSystem::SimulationSpace::World;
    e.system->transform()->localPosition = {1.0f, 0.0f, 0.0f};
    e.system->Emit(1);
    e.system->Simulate(0.5f);
    glm::vec3 p = e.system->WorldPosition(e.system->particles()[0]);
    // The particle starts at the object's position, and neither its speed nor gravity has an x
    // part, so x stays 1.
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);  // 2 units per second along +z
    EXPECT_LT(p.y, -2.0f);          // a single step of 0.5 s: v = -5, moved -2.5
}

TEST(ParticleSystem, LocalParticlesFollowTheirObjectAndWorldOnesStay) {
    for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
        Emitter e;
        e.system->simulationSpace = space;
        e.system->startSpeed = {0.0f, 0.0f};
        e.system->Emit(1);
        // The object moves only after the particle was emitted at the origin: a local particle is
        // carried along to 3, a world one stays at 0.
        e.system->transform()->localPosition = {0.0f, 3.0f, 0.0f};
        float y = e.system->WorldPosition(e.system->particles()[0]).y;
        EXPECT_FLOAT_EQ(y, space == ParticleSystem::SimulationSpace::Local ? 3.0f : 0.0f);
    }
}

TEST(ParticleSystem, ColourAndSizeFollowTheParticlesAge) {
    Emitter e;
    e.system->startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    e.system->colorOverLifetime = {{0.0f, {1.0f, 1.0f, 0.0f, 1.0f}}, {1.0f, {1.0f, 0.0f, 0.0f, 0.0f}}};
    e.system->startSize = {2.0f, 2.0f};
    e.system->sizeOverLifetime = {1.0f, 0.0f};
    e.system->Emit(1);
    // A quarter of the 1 s lifetime has passed. Green and alpha run from 1 to 0 and stand at 0.75,
    // and the size is 2 * 0.75 = 1.5.
    e.system->Simulate(0.25f);
    const auto& p = e.system->particles()[0];
    glm::vec4 c = e.system->ColorOf(p);
    EXPECT_NEAR(c.g, 0.75f, 1e-4f);
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
    EXPECT_NEAR(c.b, 0.0f, 1e-4f);
    EXPECT_NEAR(e.system->SizeOf(p), 1.5f, 1e-4f);
}
