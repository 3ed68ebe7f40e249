/*
 * Starts coroutines on a component and checks in which frame each one resumes and what ends it. A
 * routine runs at once up to its first co_await, then the engine resumes it when its wait is over:
 * a later frame, an elapsed time or the end of the frame. It belongs to the component that started
 * it, so destroying or deactivating the object ends it for good. The engine's routine count shows
 * whether any are left.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Routine;
using testing_support::HeadlessOptions;

namespace {

class Runner : public engine::Component {
public:
    std::vector<std::string> log;
    float resumedAt = -1.0f;
    int resumedInFrame = -1;
    int successors = 0;

    Routine WaitThenNote(float seconds) {
        log.push_back("before");
        co_await engine::WaitSeconds{seconds};
        resumedAt = engine::Time::time();
        resumedInFrame = engine::Time::frameCount();
        log.push_back("after");
    }

    // Ticks before waiting, so the count is one from the start call plus one for each frame
    // resumed.
    Routine Forever() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }

    // Waits a little, then hands over to a fresh copy of itself, three times.
    Routine Chain() {
        co_await engine::WaitSeconds{0.1f};
        ++successors;
        // The successor is started while this routine is still running, just before it ends. The
        // counter stops the chain at three.
        if (successors < 3) StartRoutine(Chain());
    }

    // The reference is a by-value parameter, so it is kept in the coroutine's own state across the
    // wait.
    Routine AtEndOfFrame(engine::Ref<GameObject> watched) {
        co_await engine::EndOfFrame{};
        watchedAliveAtEnd = bool(watched);
    }

    int ticks = 0;
    // Starts true, so a false result proves that the routine resumed and saw the object gone.
    bool watchedAliveAtEnd = true;
};

}  // namespace

TEST(Routine, StartsSynchronouslyAndResumesInTheFirstFrameAtOrAfterItsWait) {
    Engine engine(HeadlessOptions());
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    engine.Frame(1.0 / 60.0);
    runner->StartRoutine(runner->WaitThenNote(0.2f));
    EXPECT_EQ(runner->log, std::vector<std::string>{"before"});
    float startedAt = engine::Time::time();
    engine.RunFrames(30);
    ASSERT_EQ(runner->log.size(), 2u);
    EXPECT_GE(runner->resumedAt, startedAt + 0.2f - 1e-4f);
    // Together with the line above, this leaves a window one frame wide: not before the wait is
    // over, and not a frame late. The 1e-4 absorbs float rounding, since 1/60 + 0.2 falls right on
    // a frame boundary.
    EXPECT_LT(runner->resumedAt, startedAt + 0.2f + 1.0f / 60.0f - 1e-4f);
    EXPECT_EQ(runner->resumedInFrame, 13);  // started in frame 1 at 1/60 s; 13/60 s is the first due
}

TEST(Routine, ZeroWaitAndNextFrameResumeInTheFollowingFrame) {
    Engine engine(HeadlessOptions());
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartRoutine(runner->WaitThenNote(0.0f));
    runner->StartRoutine(runner->Forever());
    EXPECT_EQ(runner->ticks, 1);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(runner->ticks, 2);
    engine.RunFrames(5);
    // One tick at the start, one in the first frame and five more make 7.
    EXPECT_EQ(runner->ticks, 7);
}

TEST(Routine, EndOfFrameRunsAfterThatFramesDestructionTookEffect) {
    Engine engine(HeadlessOptions());
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    auto* doomed = GameObject::Create("Doomed");
    runner->StartRoutine(runner->AtEndOfFrame(doomed));
    // Destruction is pending when the frame begins, and the routine's check must come after it
    // within that same frame.
    engine::Object::Destroy(doomed);
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(runner->watchedAliveAtEnd);
}

TEST(Routine, EndsWhenItsObjectIsDestroyedOrDeactivated) {
    for (bool destroy : {true, false}) {
        Engine engine(HeadlessOptions());
        auto* go = GameObject::Create("Runner");
        auto* runner = go->AddComponent<Runner>();
        runner->StartRoutine(runner->Forever());
        engine.RunFrames(2);
        EXPECT_EQ(engine.routineCount(), 1);
        int ticks = runner->ticks;
        if (destroy) {
            engine::Object::Destroy(go);
        } else {
            go->SetActive(false);
        }
        engine.RunFrames(3);
        EXPECT_EQ(engine.routineCount(), 0) << (destroy ? "destroyed" : "deactivated");
        // Only the deactivated runner may be read here; after destruction the pointer is dangling.
        if (!destroy) {
            EXPECT_EQ(runner->ticks, ticks);
            go->SetActive(true);  // deactivation stopped it for good
            engine.RunFrames(2);
            EXPECT_EQ(runner->ticks, ticks);
        }
    }
}

TEST(Routine, ARoutineThatStartsItsSuccessorAndEnds) {
    Engine engine(HeadlessOptions());
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    runner->StartRoutine(runner->Chain());
    // Three waits of 0.1 s, each ending at most about a frame late, fit well within one second.
    engine.RunFor(1.0);
    EXPECT_EQ(runner->successors, 3);
    EXPECT_EQ(engine.routineCount(), 0);
}

TEST(Routine, StopRoutineStopsOnlyThatOne) {
    Engine engine(HeadlessOptions());
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    auto first = runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->WaitThenNote(0.05f));
    runner->StopRoutine(first);
    engine.RunFrames(5);
    // The single tick came from the start call, before the stop. The other routine is untouched,
    // and its 0.05 s wait ends within the five frames.
    EXPECT_EQ(runner->ticks, 1);
    EXPECT_EQ(runner->log.size(), 2u);
}
