// The engine's pause: game time stands still, frozen components neither start, update nor resume their
// routines, the components that run while paused go on, and a scene load ends the pause.

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

// Counts what the engine does with it; a routine counts its own steps.
class Counter : public engine::Component {
public:
    bool whilePaused = false;
    int starts = 0, fixedSteps = 0, updates = 0, lateUpdates = 0, waits = 0, frames = 0;
    float lastDelta = -1.0f;

    void Start() override {
        ++starts;
        StartRoutine(everySecond());
        StartRoutine(everyFrame());
    }
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        lastDelta = engine::Time::deltaTime();
    }
    void LateUpdate() override { ++lateUpdates; }
    bool RunsWhilePaused() const override { return whilePaused; }

private:
    engine::Routine everySecond() {
        co_await engine::WaitSeconds{1.0f};
        ++waits;
        StartRoutine(everySecond());
    }
    engine::Routine everyFrame() {
        co_await engine::NextFrame{};
        ++frames;
        StartRoutine(everyFrame());
    }
};

Counter* Make(const char* name, bool whilePaused) {
    auto* counter = GameObject::Create(name)->AddComponent<Counter>();
    counter->whilePaused = whilePaused;
    return counter;
}

}  // namespace

TEST(EnginePause, GameTimeStandsStillAndOnlyWhatRunsWhilePausedGoesOn) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.RegisterScene("next", [] {});
    Counter* game = Make("Game", false);
    Counter* ui = Make("Ui", true);
    engine.RunFor(2.5);
    engine.SetPaused(true);
    // Made during the pause: it starts when the pause ends.
    Counter* late = Make("Late", false);
    const double time = engine.time();
    const Counter before = *game;
    const int uiFrames = ui->frames;
    const int uiFixedSteps = ui->fixedSteps;

    engine.RunFrames(300);
    EXPECT_EQ(engine.time(), time);
    EXPECT_EQ(game->updates, before.updates);
    EXPECT_EQ(game->lateUpdates, before.lateUpdates);
    EXPECT_EQ(game->fixedSteps, before.fixedSteps);
    EXPECT_EQ(game->frames, before.frames) << "its routines wait";
    EXPECT_EQ(game->waits, before.waits);
    EXPECT_EQ(late->starts, 0);
    EXPECT_EQ(ui->lastDelta, 0.0f);
    EXPECT_EQ(ui->frames, uiFrames + 300) << "what runs while paused keeps its frames";
    EXPECT_EQ(ui->waits, 2) << "but no wait runs down";
    EXPECT_EQ(ui->fixedSteps, uiFixedSteps) << "and no fixed step comes";

    engine.SetPaused(false);
    engine.RunFor(1.0);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(game->waits, before.waits + 1);
    EXPECT_GT(game->updates, before.updates);
    EXPECT_GT(game->lastDelta, 0.0f);

    engine.SetPaused(true);
    engine.RequestScene("next");
    engine.RunFrames(1);
    EXPECT_FALSE(engine.paused()) << "a new scene begins running";
}
