/*
 * Checks that a rotation speed given in degrees per frame produces the same turn in a second at 60
 * and at 120 frames a second, without moving the object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/visual_effects/AutoRotateScript.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

TEST(AutoRotateScript, TurnsAsFarInASecondAtAnyFrameRate) {
    struct Case {
        glm::vec3 degreesPerFrame;
        float degreesInASecond;  // about one axis only; 0 where the axes mix
    };
    const Case cases[] = {
        {{0.0f, 1.5f, 0.0f}, 90.0f},
        {{0.5f, 1.0f, 0.25f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.degreesPerFrame.x << "," << c.degreesPerFrame.y << "," << c.degreesPerFrame.z);
        // Each call builds its own engine and object, so the two runs share nothing.
        auto oneSecond = [&c](int framesPerSecond) {
            engine::Engine engine(testing_support::HeadlessOptions());
            GameObject* go = GameObject::Create("Asteroid");
            go->transform()->localPosition = {3.0f, 0.0f, 8.0f};
            go->AddComponent<game::AutoRotateScript>()->ROTATION_SPEED = c.degreesPerFrame;
            // 60 steps of 1/60 and 120 steps of 1/120 both add up to one second.
            engine.RunFrames(framesPerSecond, 1.0 / framesPerSecond);
            EXPECT_NEAR(glm::distance(go->transform()->position(), glm::vec3(3.0f, 0.0f, 8.0f)), 0.0f, 1e-4f)
                << "it turns about its own position";
            return go->transform()->rotation();
        };
        const glm::quat at60 = oneSecond(60);
        const glm::quat at120 = oneSecond(120);
        const float turned = engine::AngleBetween(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), at60);
        // 1.5 degrees per frame at 60 frames is 90 degrees.
        if (c.degreesInASecond > 0.0f) {
            EXPECT_NEAR(turned, glm::radians(c.degreesInASecond), 1e-3f);
        }
        // The tolerance is one percent of the turn, 0.9 degrees for 90.
        EXPECT_LT(engine::AngleBetween(at60, at120), 0.01f * turned);
    }
}
