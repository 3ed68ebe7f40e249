/*
 * Runs a squad component at one fixed step per frame and times its motion from outside, by
 * watching nothing but its position and the engine clock. One test measures the wait before the
 * first drift and the period until the squad jumps back. The other checks that a zero movement
 * leaves it in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/enemies/FighterSquadMovement.hpp"

#include "tests/support/Headless.hpp"

namespace {

// One fixed step per frame.
constexpr double kStep = 0.02;
constexpr glm::vec3 kStart{3.0f, 4.0f, 5.0f};

struct Squad {
    engine::Engine engine{testing_support::HeadlessOptions()};
    engine::GameObject* go = engine::GameObject::Create("Squad");
    game::FighterSquadMovement* squad = go->AddComponent<game::FighterSquadMovement>();

    explicit Squad(glm::vec3 movement) {
        go->transform()->localPosition = kStart;
        squad->MOVEMENT = movement;
    }
    glm::vec3 position() const { return go->transform()->localPosition; }
};

}  // namespace

TEST(FighterSquadMovement, WaitsFourSecondsThenDriftsEveryStepAndRestartsEveryThirty) {
    const glm::vec3 drift{0.0f, 0.0f, -0.1f};
    Squad s(drift);
    // The clock is read after this first frame, so the wait counts from the component's first run.
    s.engine.Frame(kStep);
    const double firstRun = s.engine.time();

    // Steps until the drift begins, and the steps between two restarts.
    int waiting = 0;
    while (s.position() == kStart && waiting < 1000) {
        s.engine.Frame(kStep);
        ++waiting;
    }
    EXPECT_NEAR(s.engine.time() - firstRun, 4.0, kStep + 1e-6);
    const double restart = s.engine.time();
    EXPECT_NEAR(glm::distance(s.position(), kStart + drift), 0.0f, 1e-5f);
    int steps = 1;
    glm::vec3 last = s.position();
    while (steps < 5000) {
        s.engine.Frame(kStep);
        ++steps;
        // The restart test comes before the drift check, because the jump back would fail it.
        if (glm::distance(s.position(), kStart + drift) < 1e-5f) break;
        EXPECT_NEAR(glm::distance(s.position(), last + drift), 0.0f, 1e-3f);
        last = s.position();
    }
    EXPECT_NEAR(s.engine.time() - restart, 30.0, kStep + 1e-6);
}

TEST(FighterSquadMovement, WithoutMovementASquadNeverMoves) {
    Squad s({0.0f, 0.0f, 0.0f});
    s.engine.RunFor(40.0, kStep);
    EXPECT_EQ(s.position(), kStart);
    EXPECT_TRUE(s.squad->moving);
}
