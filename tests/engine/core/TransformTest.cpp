/*
 * Checks the rotation and hierarchy maths against results worked out by hand. Free functions such
 * as EulerToQuat and MoveTowards are called directly, while transforms are reached through
 * GameObjects, created after the test's Engine. Angles are in degrees, and comparisons allow a
 * small tolerance except where a result must be exact.
 */
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

// The tolerance is absolute and per component, so as angles 359.99 and 0 count as far apart.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

}  // namespace

TEST(Transform, EulerAnglesTurnZThenXThenYInALeftHandedWorld) {
    // Turning 90 degrees about y takes forward (+z) to +x; about x, forward goes down.
    ExpectNear(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(engine::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Z first, then X, then Y: (1,0,0) -> z90 -> (0,1,0) -> x90 -> (0,0,1) -> y90 -> (1,0,0).
    ExpectNear(engine::EulerToQuat({90, 90, 90}) * glm::vec3(1, 0, 0), {1, 0, 0});

    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 180}, {80, 300, 5}, {0, 0, 0}, {45, 0, 270}};
    // Each x angle lies within 90 degrees of level (350 is -10), where the three angles are unique
    // and can be expected back unchanged, in the range 0 to 360.
    for (const glm::vec3& angles : cases) {
        glm::quat q = engine::EulerToQuat(angles);
        glm::quat back = engine::EulerToQuat(engine::QuatToEuler(q));
        // q and -q are the same rotation, so the sign of the dot product is ignored.
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << angles.x << " " << angles.y << " " << angles.z;
        ExpectNear(engine::QuatToEuler(q), angles, 1e-2f);
    }
}

TEST(Transform, WorldValuesFollowTheParentAndSurviveReparenting) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* parent = GameObject::Create("Parent");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->localScale = glm::vec3(2.0f);
    auto* child = GameObject::Create("Child", parent->transform());
    child->transform()->localPosition = {0, 0, 1};
    // (0,0,1) is scaled by 2 to (0,0,2), turned to (2,0,0), then shifted by 10 to (12,0,0).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});

    child->transform()->SetParent(nullptr);  // keeps its world placement
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->localScale, glm::vec3(2.0f));
    child->transform()->SetParent(parent->transform());
    // The way back: 12 - 10 = 2 along x, turned back to z and divided by 2, gives 1.
    ExpectNear(child->transform()->localPosition, {0, 0, 1});
    EXPECT_EQ(parent->transform()->Find("Child"), child->transform());
    EXPECT_TRUE(child->transform()->IsChildOf(parent->transform()));
}

TEST(Transform, LookAtRotateAroundAndMoveTowards) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* cam = GameObject::Create("Cam")->transform();
    cam->SetPosition({0, 5, -10});
    cam->LookAt({0, 5, 0});
    ExpectNear(cam->forward(), {0, 0, 1});
    ExpectNear(cam->up(), {0, 1, 0});
    cam->LookAt({10, 5, -10});
    ExpectNear(cam->forward(), {1, 0, 0});

    auto* moon = GameObject::Create("Moon")->transform();
    moon->SetPosition({1, 0, 0});
    moon->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // The same turn that takes +z to +x takes +x to -z.
    ExpectNear(moon->position(), {0, 0, -1});

    // A step longer than the remaining distance lands exactly on the target instead of
    // overshooting, hence the exact comparison.
    EXPECT_EQ(engine::MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 5.0f), glm::vec3(1, 0, 0));
    ExpectNear(engine::MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 2.5f), {2.5f, 0, 0});
    EXPECT_EQ(engine::MoveTowards(3.0f, 3.2f, 0.5f), 3.2f);
}
