/*
 * Casts rays at box colliders and converts between screen points and world rays. The ray tests
 * place tiles along +z in front of a ray from the origin, so expected distances follow from a
 * tile's centre and its extent along z. The camera test goes from screen to ray, then from a world
 * point to the screen and back again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

engine::BoxCollider* MakeTile(const glm::vec3& at, int layer) {
    auto* tile = GameObject::Create("Tile");
    tile->layer = layer;
    tile->transform()->SetPosition(at);
    return tile->AddComponent<engine::BoxCollider>();
}

}  // namespace

TEST(Raycast, HitsOnlyLayersInTheMaskAndOnlyEnabledColliders) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine::BoxCollider* tile = MakeTile({0, 0, 5}, 8);
    engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    engine::RaycastHit hit;

    // The mask holds one bit per layer: layer 8 is 1 << 8 = 256, while the mask 1 used below
    // covers layer 0.
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, 100.0f, 256));
    EXPECT_EQ(hit.collider, tile);
    // The unit box centred at z = 5 has its near face at 5 - 0.5 = 4.5, facing back along the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, 100.0f, 1));
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, 4.0f, 256));  // too far

    tile->SetEnabled(false);
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, 100.0f, 256));
    // Enabled again, so the next miss is due to the inactive object alone.
    tile->SetEnabled(true);
    tile->gameObject()->SetActive(false);
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, 100.0f, 256));
}

TEST(Raycast, TheNearestOfSeveralTurnedAndScaledBoxesIsHit) {
    engine::Engine engine(testing_support::HeadlessOptions());
    // The farther tile is made first, so returning the first collider found would fail.
    MakeTile({0, 0, 10}, 8);
    engine::BoxCollider* near = MakeTile({0, 0, 6}, 8);
    near->transform()->SetEulerAngles({0, 45, 0});
    near->transform()->localScale = glm::vec3(2.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100.0f, 256));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 6.0f - std::sqrt(2.0f), 1e-3f);  // the corner of a 2x2 box turned 45 degrees
}

TEST(Camera, ScreenPointsMapToRaysThroughTheViewAndBack) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.SetScreenSize(1080, 1920);
    auto* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    go->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(engine::Camera::main(), camera);

    engine::Ray centre = camera->ScreenPointToRay(glm::vec2(540, 960));
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -10.0f + camera->nearClipPlane, 1e-5f);

    // The top edge of the screen is half the vertical field of view above the axis.
    engine::Ray top = camera->ScreenPointToRay(glm::vec2(540, 1920));
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);

    glm::vec3 world{1.5f, -2.0f, 4.0f};
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    // Depth is measured along the view axis from the camera: 4 - (-10) = 14.
    EXPECT_NEAR(screen.z, 14.0f, 1e-4f);
    engine::Ray back = camera->ScreenPointToRay(glm::vec2(screen));
    // The point of the ray closest to world; the projection relies on direction having unit
    // length.
    glm::vec3 onRay = back.origin + back.direction * glm::dot(world - back.origin, back.direction);
    EXPECT_LT(glm::length(onRay - world), 1e-3f);
}
