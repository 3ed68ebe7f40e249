/*
 * Checks when destroyed objects and components really disappear, as seen through Ref handles,
 * lookups by name and the scene's object count. Destroy only marks its target: handles still read
 * as set for the rest of the update phases and turn empty by the end of the frame, or of the frame
 * in which a delay runs out. Each test therefore requests the destruction, runs frames and only
 * then looks for the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using testing_support::HeadlessOptions;

namespace {

// Destroys a target in Update and reports what its Ref reads in the phases after.
class Destroyer : public engine::Component {
public:
    Ref<GameObject> target;
    bool seenInUpdate = false, seenInLateUpdate = false;
    void Update() override {
        // Once the target is gone its Ref is empty, so later frames do nothing and seenInUpdate
        // keeps its value.
        if (!target) return;
        Object::Destroy(target.get());
        // Read straight after the call, to show that Destroy does not clear the Ref on the spot.
        seenInUpdate = bool(target);
    }
    void LateUpdate() override { seenInLateUpdate = bool(target); }
};

// Reports its own destruction through a bool owned by the test, since the component cannot be
// asked afterwards. The pointer may stay null, and otherwise the bool must still exist when
// OnDestroy runs.
struct Flag : engine::Component {
    bool* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) *destroyed = true;
    }
};

}  // namespace

TEST(Destroy, RefReadsSetUntilTheEndOfTheUpdatePhaseAndEmptyAfter) {
    Engine engine(HeadlessOptions());
    auto* victim = GameObject::Create("Victim");
    auto* destroyer = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
    destroyer->target = victim;
    Ref<GameObject> watch = victim;
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(destroyer->seenInUpdate);
    EXPECT_TRUE(destroyer->seenInLateUpdate);
    EXPECT_FALSE(watch);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST(Destroy, DelayedDestroyTakesEffectInTheFrameInWhichTheDelayHasPassed) {
    Engine engine(HeadlessOptions());
    Ref<GameObject> target = GameObject::Create("Debris");
    Object::Destroy(target.get(), 4.0f);
    int frames = 0;
    // The cap stops the loop if the object never goes away; the frame count below would then read
    // 1000.
    while (target && frames < 1000) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 240);  // 240/60 s = 4 s
    // Adding 1/60 many times over can land a hair under 4, hence the small allowance.
    EXPECT_GE(engine.time(), 4.0 - 1e-6);
}

TEST(Destroy, ChildrenGoWithTheirParentAndRunOnDestroy) {
    Engine engine(HeadlessOptions());
    bool childDestroyed = false;
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    auto* grandChild = GameObject::Create("GrandChild", child->transform());
    grandChild->AddComponent<Flag>()->destroyed = &childDestroyed;
    Ref<GameObject> childRef = child, grandRef = grandChild;
    // Watches the component as well as its object, two levels below the one destroyed.
    Ref<Flag> flagRef = grandChild->GetComponent<Flag>();
    Object::Destroy(parent);
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_FALSE(flagRef);
    EXPECT_TRUE(childDestroyed);
    EXPECT_EQ(engine.activeScene().objectCount(), 0);
}

TEST(Destroy, DestroyingAComponentLeavesItsObject) {
    Engine engine(HeadlessOptions());
    bool destroyed = false;
    auto* go = GameObject::Create("Holder");
    auto* flag = go->AddComponent<Flag>();
    flag->destroyed = &destroyed;
    Object::Destroy(flag);
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(go->GetComponent<Flag>(), nullptr);
    // The holder must be the same object as before, not merely one of the same name.
    EXPECT_EQ(GameObject::Find("Holder"), go);
}

TEST(Destroy, DestroyingTheSameObjectTwiceIsHarmless) {
    Engine engine(HeadlessOptions());
    auto* go = GameObject::Create("Twice");
    Object::Destroy(go);
    // The second request comes while the first is still pending, and its delay must neither
    // postpone the removal nor act later on an object already gone.
    Object::Destroy(go, 1.0f);
    engine.RunFrames(100);
    EXPECT_EQ(engine.activeScene().objectCount(), 0);
}
