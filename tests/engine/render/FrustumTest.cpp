#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/gles/Frustum.hpp"

#include "tests/support/Headless.hpp"

// A sphere the renderer wrongly thinks is out of view vanishes from the screen, so the cases sit on the
// edges: just touching a side from outside must still count as seen.
TEST(Frustum, KeepsSpheresThatReachIntoTheViewAndDropsThoseWhollyOutside) {
    engine::EngineOptions options = testing_support::HeadlessOptions();
    options.width = 540;
    options.height = 960;
    engine::Engine engine(options);
    engine::GameObject* object = engine::GameObject::Create("Camera");
    object->transform()->localPosition = {1.0f, 2.0f, -10.0f};
    object->transform()->SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 50.0f;
    const engine::gles::Frustum frustum(camera->projectionMatrix() * camera->worldToCameraMatrix());

    const engine::Transform* t = object->transform();
    const glm::vec3 eye = t->position(), forward = t->forward(), right = t->right(), up = t->up();
    const float distance = 10.0f;
    const float halfHeight = distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * camera->aspect();
    const glm::vec3 ahead = eye + forward * distance;
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    const float r = 0.5f;
    // A point `gap` to the right of the right edge lies gap x cos(half the horizontal field of view)
    // from that edge's plane.
    const float rightCos = std::cos(std::atan(halfWidth / distance));
    auto outsideRight = [&](float gap) { return ahead + right * (halfWidth + gap / rightCos); };
    const Case cases[] = {
        {"in the middle", ahead, r, true},
        {"straddling the right edge", ahead + right * halfWidth, r, true},
        {"just touching the right edge from outside", outsideRight(0.9f * r), r, true},
        {"clear of the right edge", outsideRight(1.1f * r), r, false},
        {"far to the left", ahead - right * (halfWidth + 5.0f), r, false},
        {"above the top", ahead + up * (halfHeight + 5.0f), r, false},
        {"below the bottom", ahead - up * (halfHeight + 5.0f), r, false},
        {"behind the camera", eye - forward * 3.0f, r, false},
        {"behind, but reaching past the near plane", eye + forward * 0.2f, r, true},
        {"beyond the far plane", eye + forward * 60.0f, r, false},
        {"big enough to surround the camera", eye - forward * 3.0f, 20.0f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.Sees(c.centre, c.radius), c.seen) << c.what;
}
