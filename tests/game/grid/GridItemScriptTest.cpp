/*
 * Drives one GridItemScript tile through a headless engine, frame by frame, and checks how it
 * grows, glides, shakes, wobbles, is selected and is removed. The fixture hangs the tile under a
 * turned, scaled plate, gives it its named child objects, calls ScaleUp() and runs one zero-length
 * frame, so each test starts before the first fixed step. Tests then advance time in known
 * amounts, which makes the expected step counts exact; those that need a full-size tile call
 * Grown() first. Events are counted by a Listener on an object of its own, so the counts can still
 * be read after the tile is destroyed.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"

#include "game/grid/GridItemScript.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::Ref;
using game::GridItemScript;

namespace {

constexpr double kStep = 0.02;  // one frame of exactly one fixed step

// Counts a tile's events.
struct Listener : engine::Component {
    int removed = 0;
    int arrived = 0;
    void OnRemoved(GridItemScript*) { ++removed; }
    void OnArrived() { ++arrived; }
};

// One tile as the templates make it, lying on a plate turned like the board's grid parent.
class Tile : public ::testing::Test {
protected:
    void SetUp() override {
        plate = GameObject::Create("GridParent");
        plate->transform()->localRotation = engine::EulerToQuat({90.0f, 0.0f, 0.0f});
        plate->transform()->localScale = glm::vec3(0.4f);
        GameObject* go = GameObject::Create("(2, 3) TileLaser", plate->transform());
        tile = go->AddComponent<GridItemScript>();
        go->AddComponent<engine::BoxCollider>();
        item = GameObject::Create("Item", go->transform());
        item->transform()->localPosition = {0.25f, 0.0f, 0.0f};
        trails = GameObject::Create("TrailRenderers", go->transform());
        glow = GameObject::Create("SelectionGlow", go->transform());
        // Off from the start, so that finding it active later can only mean that selection
        // switched it on.
        glow->SetActive(false);
        listener = GameObject::Create("Listener")->AddComponent<Listener>();
        tile->OnRemoved.Add(listener, &Listener::OnRemoved);
        tile->OnMovementDone.Add(listener, &Listener::OnArrived);
        tile->ScaleUp();
        engine.Frame(0.0);  // first run only, no fixed step yet
    }

    // Finishes the growth that SetUp started. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void Grown() {
        engine.RunFrames(6, kStep);
        ASSERT_FALSE(tile->scaleAndEnable);
    }

    // The pointers below own nothing. A test that destroys the tile keeps a Ref to its game object
    // and reads that afterwards, because the raw pointer would dangle.
    engine::Engine engine{testing_support::HeadlessOptions()};
    GameObject* plate = nullptr;
    GridItemScript* tile = nullptr;
    GameObject* item = nullptr;
    GameObject* trails = nullptr;
    GameObject* glow = nullptr;
    Listener* listener = nullptr;
};

}  // namespace

TEST_F(Tile, FirstRunFindsItsPartsGoesOnTheTileLayerAndStartsSmall) {
    EXPECT_EQ(tile->theItem.get(), item);
    EXPECT_EQ(tile->trailRenderers.get(), trails);
    EXPECT_FALSE(trails->activeSelf());
    EXPECT_EQ(tile->gameObject()->layer, 8);
    EXPECT_EQ(tile->colliderRef.get(), tile->GetComponent<engine::Collider>());
    // No fixed step has run yet, so this is still the starting scale.
    EXPECT_EQ(tile->transform()->localScale, glm::vec3(0.1f));
}

TEST_F(Tile, GrowsInOverSixFixedSteps) {
    engine.RunFrames(5, kStep);
    EXPECT_TRUE(tile->scaleAndEnable);
    // isMoving() covers growing as well as gliding.
    EXPECT_TRUE(tile->isMoving());
    engine.Frame(kStep);
    EXPECT_FALSE(tile->scaleAndEnable);
    EXPECT_FALSE(tile->isMoving());
    EXPECT_NEAR(tile->transform()->localScale.x, 1.0f, 1e-5f);
}

TEST_F(Tile, GlidesHalfAUnitAStepBeforeGrowingAndReportsArrivalOnce) {
    const glm::vec3 start = tile->transform()->localPosition;
    // One unit at half a unit a step takes two steps: start.x + 0.5 after the first, the target
    // after the second.
    const glm::vec3 target = start + glm::vec3(1.0f, 0.0f, 0.0f);
    tile->MoveToPosition(target);
    engine.Frame(kStep);
    EXPECT_EQ(listener->arrived, 0);
    EXPECT_NEAR(tile->transform()->localPosition.x, start.x + 0.5f, 1e-6f);
    EXPECT_EQ(tile->transform()->localScale, glm::vec3(0.1f)) << "the glide goes first, the grow-in waits";
    engine.Frame(kStep);
    EXPECT_EQ(listener->arrived, 1);
    EXPECT_EQ(tile->transform()->localPosition, target);
    EXPECT_FALSE(tile->ongoingMovement);
    // Further steps would show an arrival that is reported again after the glide has ended.
    engine.RunFrames(3, kStep);
    EXPECT_EQ(listener->arrived, 1);
}

TEST_F(Tile, AnimateDestroyTwiceShrinksOnceAndRaisesOnRemovedOnceOnTheFifthStep) {
    Grown();
    Ref<GameObject> watch = tile->gameObject();
    tile->AnimateDestroy();
    tile->AnimateDestroy();
    // A zero-length frame runs no fixed step: the collider must be gone before any shrinking, and
    // the 4 + 1 steps that follow are the five in the test's name.
    engine.Frame(0.0);
    EXPECT_EQ(watch->GetComponent<engine::Collider>(), nullptr) << "a shrinking tile cannot be touched";
    engine.RunFrames(4, kStep);
    EXPECT_EQ(listener->removed, 0);
    EXPECT_LT(item->transform()->localScale.x, 0.05f) << "the visible part shrinks, not the tile";
    EXPECT_NEAR(watch->transform()->localScale.x, 1.0f, 1e-5f);
    engine.Frame(kStep);
    EXPECT_EQ(listener->removed, 1);
    EXPECT_FALSE(watch);
}

TEST_F(Tile, DestroyInstantRaisesNoOnRemovedEvenWhileShrinking) {
    Grown();
    Ref<GameObject> watch = tile->gameObject();
    tile->AnimateDestroy();
    // One step in, the shrink is under way but four steps short of raising OnRemoved by itself.
    engine.Frame(kStep);
    tile->DestroyInstant();
    EXPECT_FALSE(watch->activeSelf()) << "gone from view at once";
    // Six steps outlast the five of a full shrink, so an OnRemoved still pending from
    // AnimateDestroy() would show up here.
    engine.RunFrames(6, kStep);
    EXPECT_FALSE(watch);
    EXPECT_EQ(listener->removed, 0);
}

TEST_F(Tile, WobblesWithinItsSmallAngleOverALongRunAtAnyFrameRate) {
    tile->WOBBLE_AXIS = {0.0f, 1.0f, 0.0f};
    tile->WOBBLE_DEGREES = 8.0f;
    const glm::quat rest = item->transform()->localRotation;
    Grown();
    const glm::vec3 where = item->transform()->localPosition;
    // Neither rate matches the 0.02 s fixed step, so frames and steps do not line up. The second
    // pass carries on with the same tile after the 36,000 frames of the first.
    for (double hz : {60.0, 120.0}) {
        SCOPED_TRACE(hz);
        float widest = 0.0f;
        // Ten minutes of play: a wobble that added up per frame would have drifted far by now.
        for (int frame = 0; frame < int(600.0 * hz); ++frame) {
            engine.Frame(1.0 / hz);
            widest = std::max(widest, engine::AngleBetween(rest, item->transform()->localRotation));
        }
        EXPECT_LE(widest, glm::radians(8.0f) + 1e-4f);
        // Without this lower bound an item that never moved would pass.
        EXPECT_GE(widest, glm::radians(7.5f)) << "it does rock, to nearly its full angle";
        EXPECT_EQ(item->transform()->localPosition, where) << "it rocks in place";
    }
}

TEST_F(Tile, ShakesItsVisiblePartBrieflyAndPutsItBackExactly) {
    Grown();
    const glm::vec3 rest = item->transform()->localPosition;
    tile->Shake({1.0f, 0.0f, 0.0f});
    float reach = 0.0f;
    // Sixty frames at 120 per second are half a second. The cap makes a shake that never ends fail
    // the check below rather than hang the test.
    for (int frame = 0; frame < 60 && tile->isShaking(); ++frame) {
        engine.Frame(1.0 / 120.0);
        const glm::vec3 off = item->transform()->localPosition - rest;
        EXPECT_NEAR(off.y, 0.0f, 1e-6f);
        EXPECT_NEAR(off.z, 0.0f, 1e-6f);
        reach = std::max(reach, std::abs(off.x));
    }
    EXPECT_FALSE(tile->isShaking()) << "over within half a second";
    EXPECT_GT(reach, 0.5f * GridItemScript::kShakeReach) << "big enough to see";
    EXPECT_LE(reach, GridItemScript::kShakeReach);
    EXPECT_EQ(item->transform()->localPosition, rest);
    EXPECT_FALSE(tile->isMoving()) << "a shaking tile is settled: the board need not wait for it";

    // Selected mid-shake, the tile lifts from its resting place and comes back to it.
    tile->Shake({0.0f, 1.0f, 0.0f});
    engine.Frame(0.03);
    // No frame runs between the two calls. If selecting took the shaken position as the resting
    // place, deselecting would leave the item off centre.
    tile->SetSelected(true);
    tile->SetSelected(false);
    EXPECT_EQ(item->transform()->localPosition, rest);
}

TEST_F(Tile, SpecialRemovalShowsTheTrailsAndTurnsTheColliderOff) {
    tile->MarkForspecialRemove();
    EXPECT_TRUE(trails->activeSelf());
    EXPECT_FALSE(tile->colliderRef->enabled());
}

TEST_F(Tile, SelectionLiftsTheVisiblePartTowardsTheViewerUntilDeselectedOrMoved) {
    Grown();
    // The plate is turned 90 degrees about x, so the tile's local axes are not the world's. The
    // lift is measured in world space, the return in local space.
    const glm::vec3 restWorld = item->transform()->position();
    const glm::vec3 restLocal = item->transform()->localPosition;
    tile->SetSelected(true);
    EXPECT_GT(item->transform()->position().y, restWorld.y + 0.05f) << "off the plate, up towards the camera";
    EXPECT_NEAR(item->transform()->localScale.x, 1.1f, 1e-5f);
    EXPECT_TRUE(glow->activeSelf());
    tile->SetSelected(false);
    EXPECT_EQ(item->transform()->localPosition, restLocal);
    EXPECT_EQ(item->transform()->localScale, glm::vec3(1.0f));
    EXPECT_FALSE(glow->activeSelf());

    tile->SetSelected(true);
    // No frame follows, so the call itself has to end the selection and put the item back.
    tile->MoveTo(plate->transform());
    EXPECT_FALSE(tile->isSelected()) << "the swap starts: the selection look ends";
    EXPECT_EQ(item->transform()->localPosition, restLocal);
    EXPECT_FALSE(glow->activeSelf());
}
