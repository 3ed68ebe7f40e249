/*
 * Checks one enemy ship at a time: its firing rhythm, its plasma beam, damage, arrival, death and
 * the break-up of its hull. Spawn turns a record into a fleet of one and runs its first frame, so
 * the fixture's shape, such as muzzles, plasma or hull triangles, has to be set before it.
 * RunAndCollectBolts then steps the clock and adds each new bolt to a list that grows over several
 * calls, from which the tests read times, names and counts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

#include "game/enemies/weapons/EnemyBulletScript.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

#include "tests/game/enemies/FleetFixture.hpp"

using engine::GameObject;
using engine::Ref;
using fleet_testing::FleetFixture;
using fleet_testing::kFrame;
using game::EnemyFighterShip;

namespace {

// The name is copied and the time noted on sight, because the bolt may be gone when they are
// compared. The Ref keeps a later bolt at the same address from being taken for this one.
struct Bolt {
    Ref<GameObject> go;
    std::string name;
    float at;
};

// A single enemy of level 0 with the given record, its first frame run.
class EnemyFighterShipTest : public FleetFixture {
protected:
    // Set by Spawn and valid only while that ship exists. Tests that outlive the ship keep a Ref
    // to its object.
    EnemyFighterShip* ship = nullptr;
    std::vector<Bolt> bolts;

    // Empties the list without destroying earlier ships, so that the new one is at index 0. An old
    // ship that should go at once has to be destroyed by the test.
    void Spawn(game::Enemy record) {
        fleet->enemyFighters.clear();
        SetLevel({record});
        fleet->CreateEnemies(0);
        engine.Frame(kFrame);
        ship = Ship(0);
    }

    // Runs frames and writes down every bolt the frame it appears (bolts are copies of a muzzle).
    void RunAndCollectBolts(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. For a length of one kFrame this gives
        // int(1.5) = 1, where plain truncation could lose a frame to rounding.
        for (int frame = 0; frame < int(seconds / kFrame + 0.5); ++frame) {
            engine.Frame(kFrame);
            for (GameObject* go : engine.activeScene().objects()) {
                if (!go->GetComponent<game::EnemyBulletScript>()) continue;
                auto known = [&](const Bolt& b) { return b.go.get() == go; };
                if (std::none_of(bolts.begin(), bolts.end(), known))
                    bolts.push_back({go, go->name, engine::Time::time()});
            }
        }
    }
};

}  // namespace

// The first shot needs the delay and one interval, 1.0 + 1.5 = 2.5 s, and the next follow at about
// 4.0, 5.5 and 7.0 s. So 7.2 s holds four shots, with some room for shots that wait for the next
// frame.
TEST_F(EnemyFighterShipTest, FiresOnItsIntervalAfterTheStartDelayFromEachMuzzleInTurn) {
    for (int muzzles : {1, 2}) {
        SCOPED_TRACE(muzzles);
        shape.muzzles = muzzles;
        bolts.clear();
        // Spawn runs one frame, so the ship's own clock starts one frame after the present time.
        const float firstRun = float(engine::Time::time() + kFrame);
        Spawn(game::Enemy(1, 50, 1.5f, 1.5f, 1.0f, 0.7f));
        for (const Ref<GameObject>& muzzle : ship->lasers) EXPECT_FALSE(muzzle->activeSelf());

        RunAndCollectBolts(7.2);
        ASSERT_EQ(bolts.size(), 4u);
        EXPECT_NEAR(bolts[0].at, firstRun + 2.5f, kFrame + 1e-4f);
        for (size_t i = 0; i < bolts.size(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0) {
                EXPECT_GE(bolts[i].at - bolts[i - 1].at, 1.5f - 1e-4f);
                // A shot can only leave on a frame, so a gap may be up to one frame too long but
                // not too short.
                EXPECT_LE(bolts[i].at - bolts[i - 1].at, 1.5f + kFrame + 1e-4f);
            }
            // With two muzzles the names run 0, 1, 0, 1, and with one they stay at 0.
            const std::string muzzle = "Muzzle" + std::to_string(i % size_t(muzzles)) + "(Clone)";
            EXPECT_EQ(bolts[i].name, muzzle);
        }
        // Every bolt reaches the player with the ship's power, shaking the camera.
        ship->FightIsOver = true;
        // The ship has ceased fire, so this time only lets the bolts in flight arrive and adds no
        // fifth hit.
        engine.RunFor(2.0, kFrame);
        ASSERT_EQ(game->hits.size(), 4u);
        for (const fleet_testing::Hit& hit : game->hits) {
            EXPECT_FLOAT_EQ(hit.power, 0.7f);
            EXPECT_FALSE(hit.noShake);
        }
        game->hits.clear();
        engine::Object::Destroy(ship->gameObject());
        engine.Frame(kFrame);
    }
}

TEST_F(EnemyFighterShipTest, ABoltLeavesTheMuzzleAtTheTopLevelWithTheShipsPowerAndSpeed8) {
    Spawn(game::Enemy(1, 50, 0.5f, 0.5f, 0.0f, 1.3f));
    GameObject* muzzle = ship->lasers[0].get();
    while (bolts.empty()) RunAndCollectBolts(kFrame);
    // The bolt was collected one frame at a time, so it is examined in the frame it appeared,
    // before it has moved away from the muzzle.
    GameObject* bolt = bolts[0].go.get();
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->activeSelf());
    EXPECT_EQ(bolt->transform()->parent(), nullptr);
    EXPECT_LT(glm::distance(bolt->transform()->position(), muzzle->transform()->position()), 1e-3f);
    auto* script = bolt->GetComponent<game::EnemyBulletScript>();
    EXPECT_FLOAT_EQ(script->POWER, 1.3f);
    EXPECT_FLOAT_EQ(script->SPEED, 8.0f);
}

TEST_F(EnemyFighterShipTest, AShipWithPlasmaFiresABeamAboutOneShotInFour) {
    shape.plasma = true;
    Spawn(game::Enemy(1, 50, 0.5f, 0.5f, 0.0f, 2.0f));
    auto* plasma = ship->plasmaGO->GetComponent<game::EnemyPlasmaScript>();
    // The beam is made much shorter than the 0.5 s between shots, so one is over before the next
    // can begin and a growing list means a new beam.
    plasma->PlasmaTime = 0.01f;
    int beams = 0;
    size_t shots = 0;
    // The beam is aimed at a point 10 below the camera and 25 from it along z, not at the camera
    // itself.
    const glm::vec3 aim = kCameraPosition + glm::vec3(0.0f, -10.0f, 25.0f);
    for (int frame = 0; frame < 60 * 100; ++frame) {
        const size_t before = plasma->plasmaShots.size();
        RunAndCollectBolts(kFrame);
        if (plasma->plasmaShots.size() > before) {
            ++beams;
            const game::PlasmaShot& shot = plasma->plasmaShots.back();
            EXPECT_LT(glm::distance(shot.End, aim), 1e-3f);
            EXPECT_LT(glm::distance(shot.Begin, ship->plasmaGO->transform()->position()), 1e-3f);
            // The beam has a power of its own, 0.1, whatever the record says, here 2.0.
            EXPECT_FLOAT_EQ(plasma->Power, 0.1f);
        }
    }
    shots = bolts.size() + size_t(beams);
    // A shot is either a bolt or a beam, so together they must fill 100 s at 0.5 s each, about
    // 200. The allowance covers shots that wait for the next frame.
    EXPECT_NEAR(double(shots), 200.0, 8.0);
    // A quarter of 200 is 50. The bounds lie 20 to either side, more than three standard
    // deviations (about 6), so chance alone rarely breaks them.
    EXPECT_GT(beams, 30);
    EXPECT_LT(beams, 70);
}

// The losses fit a factor of 1 + upgrade / 4 in whole numbers: 3 gives 1, 4 and 5 give 2, and 8
// gives 3. Health carries over between cases and ends at 100 - 13 = 87, so the ship stays alive
// throughout.
TEST_F(EnemyFighterShipTest, HitsAreMultipliedByTheLaserUpgradeAndShownOnTheBar) {
    struct Case {
        int upgrade;
        float hit;
        float loss;
    };
    Spawn(game::Enemy(1, 100, 1.5f, 1.5f, 1.0f, 1.0f));
    engine::Transform* bar = ship->theScalingBar->transform();
    for (const Case& c : {Case{0, 1.5f, 1.5f}, Case{3, 1.5f, 1.5f}, Case{4, 2.0f, 4.0f}, Case{5, 1.5f, 3.0f},
                          Case{8, 1.0f, 3.0f}}) {
        SCOPED_TRACE(c.upgrade);
        profile->WEAPON_UPGRADE_LEVEL = c.upgrade;
        const float before = ship->Health;
        ship->GotHit(c.hit);
        EXPECT_FLOAT_EQ(before - ship->Health, c.loss);
        EXPECT_FLOAT_EQ(bar->localScale.x, ship->Health / 100.0f);
    }
}

// Zero already counts as dead, but GotHit leaves the decision to the ship's next frame.
TEST_F(EnemyFighterShipTest, AShipAtExactlyZeroHealthDiesOnItsNextFrame) {
    Spawn(game::Enemy(1, 10, 1.5f, 1.5f, 1.0f, 1.0f));
    ship->GotHit(10.0f);
    EXPECT_FALSE(ship->isDead);
    engine.Frame(kFrame);
    EXPECT_TRUE(ship->isDead);
    EXPECT_EQ(game->won.size(), 1u);
}

TEST_F(EnemyFighterShipTest, TheFlyInStopsWithinReachAndTheSwayStartsThere) {
    Spawn(game::Enemy(1, 50, 1.5f, 1.5f, 1.0f, 1.0f));
    auto* sway = ship->GetComponent<game::SinusoidalMovement>();
    auto* rotation = ship->GetComponent<game::SinusoidalRotation>();
    int frames = 0;
    // The cap of 1000 frames turns a ship that does not arrive into a failed check and not an
    // endless loop.
    while (ship->startingUp && frames++ < 1000) {
        EXPECT_TRUE(sway->paused);
        EXPECT_TRUE(rotation->paused);
        engine.Frame(kFrame);
    }
    ASSERT_FALSE(ship->startingUp);
    // The sway starts in the frame of arrival, so the stopping point is what the ship and its sway kept.
    const glm::vec3 stop = ship->TargetPosition;
    // The ship stops short of its point and is not snapped onto it. TargetPosition is overwritten
    // with the stopping place, so the sway swings around where the ship really is and does not
    // make it jump.
    EXPECT_LT(glm::distance(stop, glm::vec3(0, 50, 100)), 0.05f);
    EXPECT_GT(glm::distance(stop, glm::vec3(0, 50, 100)), 0.0f);
    EXPECT_EQ(sway->origPosition, stop);
    EXPECT_FALSE(sway->paused);
    EXPECT_FALSE(rotation->paused);
    const glm::vec3 toCamera = glm::normalize(kCameraPosition - stop);
    // A dot product of 0.9999 allows less than one degree between the nose and the direction to
    // the camera.
    EXPECT_GT(glm::dot(ship->transform()->forward(), toCamera), 0.9999f);
}

// The count of 64 starts again in each sub-mesh. For {65, 3} the first gives triangles 0 and 64,
// and the second gives only its own first, which is number 65 over the whole hull.
TEST_F(EnemyFighterShipTest, TheHullSplitsIntoEverySixtyFourthTriangle) {
    struct Case {
        std::vector<int> subMeshTriangles;
        // The triangle each fragment was cut from, counted across sub-meshes, with its sub-mesh.
        std::vector<std::pair<int, int>> fragments;
    };
    const std::vector<Case> cases = {
        {{1}, {{0, 0}}},
        {{64}, {{0, 0}}},
        {{65}, {{0, 0}, {64, 0}}},
        {{128}, {{0, 0}, {64, 0}}},
        {{129}, {{0, 0}, {64, 0}, {128, 0}}},
        {{65, 3}, {{0, 0}, {64, 0}, {65, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subMeshTriangles[0]);
        shape.subMeshTriangles = c.subMeshTriangles;
        Spawn(game::Enemy(1, 50, 1.5f, 1.5f, 1.0f, 1.0f));
        // SplitMesh also schedules the ship's removal, so a Ref is kept to see when it goes.
        engine::Ref<GameObject> shipObject = ship->gameObject();
        auto* hull = ship->meshGO->GetComponent<engine::MeshRenderer>();
        ship->SplitMesh();

        std::vector<GameObject*> fragments = ObjectsNamed("Fragment");
        ASSERT_EQ(fragments.size(), c.fragments.size());
        for (size_t f = 0; f < fragments.size(); ++f) {
            SCOPED_TRACE(f);
            engine::Transform* t = fragments[f]->transform();
            EXPECT_EQ(t->parent(), nullptr);
            EXPECT_LT(glm::distance(t->position(), ship->transform()->position()), 1e-3f);
            EXPECT_LT(engine::AngleBetween(t->rotation(), ship->transform()->rotation()), 1e-3f);
            // The fragment's scale is the ship's 1.75 with 5000 added, not multiplied.
            EXPECT_EQ(t->localScale, glm::vec3(1.75f + 5000.0f));
            auto* renderer = fragments[f]->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_EQ(renderer->mesh->vertices.size(), 3u);
            // The x of a hull vertex carries the number of its triangle, which shows where the
            // fragment was cut.
            EXPECT_EQ(renderer->mesh->vertices[0].x, float(c.fragments[f].first));
            // The triangle is listed in both winding orders, so the fragment is visible from
            // either side as it tumbles.
            EXPECT_EQ(renderer->mesh->subMeshes, (std::vector<std::vector<uint32_t>>{{0, 1, 2, 2, 1, 0}}));
            EXPECT_EQ(renderer->mesh->normals.size(), 3u);
            EXPECT_EQ(renderer->mesh->uv.size(), 3u);
            EXPECT_EQ(renderer->sharedMaterial(), hull->materials[size_t(c.fragments[f].second)]);
            EXPECT_NE(fragments[f]->GetComponent<engine::BoxCollider>(), nullptr);
            auto* body = fragments[f]->GetComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->useGravity);
        }
        EXPECT_FALSE(hull->enabled());

        // The ship goes 4 s later, its fragments 20 s after the split.
        engine.RunFor(3.9, kFrame);
        EXPECT_TRUE(shipObject);
        engine.RunFor(0.2, kFrame);
        EXPECT_FALSE(shipObject);
        EXPECT_EQ(ObjectsNamed("Fragment").size(), c.fragments.size());
        // This brings the total to 3.9 + 0.2 + 16.0 = 20.1 s, just past the life of the fragments.
        engine.RunFor(16.0, kFrame);
        EXPECT_TRUE(ObjectsNamed("Fragment").empty());
    }
}

// The record would fire several times in 3 s and the hit is twice the ship's health, so without
// SetDummy both bolts and a death would appear.
TEST_F(EnemyFighterShipTest, ADummyNeitherFiresNorDies) {
    Spawn(game::Enemy(1, 50, 0.5f, 0.5f, 0.0f, 1.0f));
    engine::Ref<GameObject> bar = ship->healthBarGO;
    ship->SetDummy();
    ship->GotHit(100.0f);
    RunAndCollectBolts(3.0);
    EXPECT_FALSE(bar);
    EXPECT_TRUE(bolts.empty());
    EXPECT_EQ(fleet->enemyFighters.size(), 1u);
    EXPECT_TRUE(ObjectsNamed("Fragment").empty());
}
