/*
 * Simulates bodies on a headless engine and compares velocities and positions with hand-worked
 * physics. RunFor advances game time, which the engine divides into fixed steps; forces are added
 * in FixedUpdate or by the test before it runs the engine, and change the velocity when a step is
 * taken. Box colliders are covered too, and the last test joins the two: a fragment's centre of
 * mass is expected at the centre of the box fitted to its mesh.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using engine::Rigidbody;

namespace {

// Length of one fixed step in seconds; one second is expected to take 50 steps, so 0.02.
constexpr double kStep = engine::Engine::kFixedStep;

// Pushes its object's body along +x in every fixed step, as a thruster script would.
struct Pusher : engine::Component {
    // Needs a Rigidbody on the same object by the first fixed step, though not yet when the Pusher
    // is added.
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({10.0f, 0.0f, 0.0f}); }
};

std::shared_ptr<engine::Mesh> Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {a, b, c};
    mesh->subMeshes = {{0, 1, 2}};
    return mesh;
}

}  // namespace

TEST(Rigidbody, BodiesBuiltInOppositeOrdersMoveAlike) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* pusherFirst = GameObject::Create("PusherFirst");
    pusherFirst->AddComponent<Pusher>();
    auto* a = pusherFirst->AddComponent<Rigidbody>();
    auto* bodyFirst = GameObject::Create("BodyFirst");
    auto* b = bodyFirst->AddComponent<Rigidbody>();
    bodyFirst->AddComponent<Pusher>();
    a->useGravity = b->useGravity = false;

    engine.RunFor(1.0);
    EXPECT_GT(a->velocity.x, 9.0f);
    // Exact equality: were component order to matter, one body would get its first push a step
    // later and end up slower.
    EXPECT_EQ(a->velocity, b->velocity);
    EXPECT_EQ(pusherFirst->transform()->position(), bodyFirst->transform()->position());
}

TEST(Rigidbody, OneSecondOfGravityAndDrag) {
    struct Case {
        std::string what;
        bool useGravity;
        float drag;
        bool isKinematic;
        glm::vec3 startVelocity;
        glm::vec3 velocity;  // after one second
        glm::vec3 position;
        // Applies to velocity and position alike. For free fall, 50 steps of 0.02 s with velocity
        // updated first cover 9.81 * 0.0004 * 1275 = 5.00, which is 0.10 past the ideal 4.905 and
        // within 0.15.
        float tolerance;
    };
    // Free fall covers g/2 in a second (a step-sized share more, from integrating velocity first); a drag
    // of 1 leaves about 1/e of the speed.
    const std::vector<Case> cases = {
        {"free fall", true, 0.0f, false, {0, 0, 0}, {0, -9.81f, 0}, {0, -4.905f, 0}, 0.15f},
        {"no gravity keeps its velocity", false, 0.0f, false, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, 1e-3f},
        {"drag slows it to about 1/e", false, 1.0f, false, {10, 0, 0}, {3.68f, 0, 0}, {6.3f, 0, 0}, 0.1f},
        {"kinematic bodies stay put", true, 0.0f, true, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1e-6f},
    };
    // With drag, the exact solution is 10/e = 3.68 for the speed and 10(1 - 1/e) = 6.32 for the
    // distance, which the table rounds to 6.3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine engine(testing_support::HeadlessOptions());
        auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
        body->useGravity = c.useGravity;
        body->drag = c.drag;
        body->isKinematic = c.isKinematic;
        body->velocity = c.startVelocity;
        engine.RunFor(1.0);
        // Asserted because the tolerances assume this step count; a fresh engine per case starts
        // the count at zero.
        ASSERT_EQ(engine.fixedStepCount(), 50);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(body->velocity[axis], c.velocity[axis], c.tolerance) << "axis " << axis;
            EXPECT_NEAR(body->transform()->position()[axis], c.position[axis], c.tolerance)
                << "axis " << axis;
        }
    }
}

TEST(Rigidbody, DisabledBodiesAndInactiveObjectsDoNotMove) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* disabled = GameObject::Create("Disabled")->AddComponent<Rigidbody>();
    disabled->SetEnabled(false);
    auto* hidden = GameObject::Create("Hidden")->AddComponent<Rigidbody>();
    hidden->gameObject()->SetActive(false);
    engine.RunFor(0.5);
    EXPECT_EQ(disabled->transform()->position(), glm::vec3(0.0f));
    EXPECT_EQ(hidden->transform()->position(), glm::vec3(0.0f));
    hidden->gameObject()->SetActive(true);
    engine.RunFor(0.5);
    // Half a second of fall covers about 1.2, so -0.5 leaves ample room.
    EXPECT_LT(hidden->transform()->position().y, -0.5f);
}

TEST(Rigidbody, AnExplosionPushesAwayForOneStepFadingWithDistance) {
    struct Case {
        std::string what;
        glm::vec3 body;
        float mass;
        float force, radius;
        glm::vec3 velocity;  // after the step
    };
    const std::vector<Case> cases = {
        // Δv = F (1 - d/r) / m · dt.
        {"at a quarter of the radius", {2, 0, 0}, 1.0f, 100.0f, 8.0f, {100.0f * 0.75f * kStep, 0, 0}},
        {"behind the blast goes the other way",
         {0, -4, 0},
         1.0f,
         100.0f,
         8.0f,
         {0, -100.0f * 0.5f * kStep, 0}},
        {"a heavier body gains less", {2, 0, 0}, 4.0f, 100.0f, 8.0f, {100.0f * 0.75f / 4.0f * kStep, 0, 0}},
        {"beyond the radius nothing", {9, 0, 0}, 1.0f, 100.0f, 8.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine engine(testing_support::HeadlessOptions());
        auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->mass = c.mass;
        body->transform()->SetPosition(c.body);
        body->AddExplosionForce(c.force, {0, 0, 0}, c.radius);
        EXPECT_EQ(body->velocity, glm::vec3(0.0f)) << "a force, not an impulse";
        // One step uses the force up. For the first case: 1 - 2/8 = 0.75, times 100 / 1 * 0.02
        // gives 1.5.
        engine.RunFor(kStep);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(body->velocity[axis], c.velocity[axis], 1e-4f);
        // Five more steps without gravity must leave the velocity unchanged, which shows that the
        // force was cleared after its step.
        engine.RunFor(5 * kStep);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(body->velocity[axis], c.velocity[axis], 1e-4f);
    }
}

TEST(BoxCollider, AddedBesideAMeshItFitsTheMeshUnlessSetAfterwards) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto mesh = Triangle({1, 0, 0}, {3, 2, 0}, {2, -1, 1});
    auto* fragment = GameObject::Create("Fragment");
    // The mesh has to be in place before the collider is added, because a collider added first
    // keeps the unit box.
    fragment->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    auto* box = fragment->AddComponent<engine::BoxCollider>();
    // The corners span x 1..3, y -1..2 and z 0..1; the middles give the centre and the lengths the
    // size.
    EXPECT_EQ(box->center, glm::vec3(2.0f, 0.5f, 0.5f));
    EXPECT_EQ(box->size, glm::vec3(2.0f, 3.0f, 1.0f));

    // Without a mesh (or with the collider first) it keeps the unit box.
    auto* bare = GameObject::Create("Bare")->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(bare->size, glm::vec3(1.0f));

    // A template that sets its own size keeps it, though Awake runs after the template is built; and a
    // clone keeps the original's values.
    engine.resources().Register("Crate", [mesh] {
        auto* go = GameObject::Create("Crate");
        go->AddComponent<engine::MeshRenderer>()->mesh = mesh;
        go->AddComponent<engine::BoxCollider>()->size = glm::vec3(5.0f);
        return go;
    });
    GameObject* crate = engine::Instantiate(*engine::Resources::Load("Crate"));
    EXPECT_EQ(crate->GetComponent<engine::BoxCollider>()->size, glm::vec3(5.0f));
    // Differs from both the unit box and the mesh's own (2,3,1), so a clone that refitted or reset
    // its box would show.
    box->size = glm::vec3(7.0f);
    GameObject* copy = engine::Instantiate(*fragment);
    EXPECT_EQ(copy->GetComponent<engine::BoxCollider>()->size, glm::vec3(7.0f));
    EXPECT_EQ(copy->GetComponent<engine::BoxCollider>()->center, glm::vec3(2.0f, 0.5f, 0.5f));
}

TEST(Rigidbody, AHullFragmentDriftsAwayFromItsShip) {
    engine::Engine engine(testing_support::HeadlessOptions());
    const glm::vec3 ship{4.0f, 10.0f, 0.0f};
    // A piece of the ship's right flank: the object sits at the ship's centre, its mesh off to the side.
    auto* fragment = GameObject::Create("Fragment");
    // The object's origin coincides with the blast, so the push has to take its direction from the
    // centre of mass.
    fragment->transform()->SetPosition(ship);
    fragment->AddComponent<engine::MeshRenderer>()->mesh =
        Triangle({1.0f, 0.2f, 0}, {1.6f, -0.3f, 0}, {1.2f, 0.6f, 0});
    fragment->AddComponent<engine::BoxCollider>();
    auto* body = fragment->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->AddExplosionForce(120.0f, ship, 75.0f);
    engine.RunFor(1.0);

    // The corners span x 1.0..1.6 and y -0.3..0.6, so the box centre, where the centre of mass
    // starts, is (1.3, 0.15, 0) from the ship.
    glm::vec3 drift = body->worldCenterOfMass() - (ship + glm::vec3(1.3f, 0.15f, 0.0f));
    // The distance is about 1.31, so for a mass of 1 the step gives 120 * (1 - 1.31/75) * 0.02 =
    // 2.36.
    EXPECT_GT(glm::length(body->velocity), 1.0f);
    EXPECT_LT(glm::length(body->velocity), 5.0f);
    EXPECT_GT(drift.x, 1.0f);                      // outward, to the right
    // The starting offset rises 0.15 / 1.3 = 0.12 per unit to the right, below the 0.2 allowed.
    EXPECT_LT(std::abs(drift.y), 0.2f * drift.x);  // along the line from the ship's centre
    // Over one second at constant velocity, the distance covered equals the speed.
    EXPECT_NEAR(glm::length(drift), glm::length(body->velocity), 0.1f);  // steady: no force after the step
}
