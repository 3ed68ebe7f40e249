/*
 * Places a sign at the origin and a camera around it, runs frames, and measures the angle left
 * between the sign's forward axis and the horizontal direction to the camera. The sign closes a
 * share of that angle each frame and must stay upright whatever the camera's height. With no
 * camera, or with one straight overhead, there is no heading to turn to and the rotation has to
 * hold.
 */
#include <cmath>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

#include "game/visual_effects/LookAtMainCam.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::LookAtMainCam;
using testing_support::HeadlessOptions;

TEST(LookAtMainCam, TurnsAboutTheVerticalTowardsTheCameraAShareAFrame) {
    struct Case {
        glm::vec3 camera;
        double frameTime;
        int frames;
        float degreesLeft;  // from the facing at the end to the heading towards the camera
    };
    // A twentieth in 1/60 s is a rate of 3 a second, so a one-second frame would ask for three
    // times the turn unless the share is capped at 1. After 300 short frames 0.95 to the power 300
    // of the angle is left, far below the tolerance.
    const Case cases[] = {
        {{10.0f, 5.0f, 0.0f}, 1.0 / 60.0, 1, 90.0f * 0.95f},  // a twentieth of the turn in one frame
        {{10.0f, 5.0f, 0.0f}, 1.0 / 60.0, 300, 0.0f},         // settles, upright, though the camera is higher
        {{-3.0f, -8.0f, -3.0f}, 1.0 / 60.0, 300, 0.0f},
        {{10.0f, 5.0f, 0.0f}, 1.0, 1, 0.0f},  // a long frame lands on the heading instead of turning past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "camera " << c.camera.x << "," << c.camera.y << "," << c.camera.z
                                          << " frames " << c.frames);
        Engine engine(HeadlessOptions());
        auto* camera = GameObject::Create("Main Camera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->localPosition = c.camera;
        auto* sign = GameObject::Create("Sign");
        sign->AddComponent<LookAtMainCam>();
        engine.RunFrames(c.frames, c.frameTime);

        // The sign stands at the origin, so the camera's position with its height dropped is the
        // direction to it.
        const glm::vec3 heading = glm::normalize(glm::vec3(c.camera.x, 0.0f, c.camera.z));
        const glm::vec3 forward = sign->transform()->forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
        // The arctangent of cross and dot stays accurate near zero degrees, where an arccosine of
        // the dot alone loses precision.
        const float left = std::atan2(glm::length(glm::cross(forward, heading)), glm::dot(forward, heading));
        EXPECT_NEAR(glm::degrees(left), c.degreesLeft, 0.05f);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(sign->transform()->up(), glm::vec3(0, 1, 0), 1e-4f)));
    }
}

TEST(LookAtMainCam, KeepsItsHeadingStraightBelowTheCameraOrWithoutOne) {
    Engine engine(HeadlessOptions());
    auto* sign = GameObject::Create("Sign");
    sign->transform()->SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    const glm::quat before = sign->transform()->localRotation;
    sign->AddComponent<LookAtMainCam>();
    engine.RunFrames(5);
    // An exact comparison holds here because, without a camera, the rotation is not to be touched.
    EXPECT_EQ(sign->transform()->localRotation, before);

    auto* camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    // Straight above the sign the horizontal offset has zero length, and normalising it would
    // yield NaN.
    camera->transform()->localPosition = {0.0f, 20.0f, 0.0f};
    engine.RunFrames(5);
    EXPECT_LT(engine::AngleBetween(sign->transform()->localRotation, before), 1e-5f);
}
