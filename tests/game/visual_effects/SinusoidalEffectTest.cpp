#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/visual_effects/SinusoidalMovement.hpp"
#include "game/visual_effects/SinusoidalRotation.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;
using testing_support::HeadlessOptions;

namespace {

constexpr float kSpeed = 0.02f;  // radians per 60 Hz frame: 1.2 radians in a second, short of a wrap

// Where a sway stands after one second of frames of one length.
struct Stand {
    float phase;
    glm::vec3 offset;  // from the centre: a position for the movement, angles for the rotation
};

}  // namespace

TEST(SinusoidalEffect, OneSecondOfSwayIsTheSameAtAnyFrameRate) {
    struct Case {
        const char* name;
        // Adds the sway to a fresh object and answers how to read its offset.
        std::function<std::function<glm::vec3()>(GameObject*)> add;
        glm::vec3 amounts;
    };
    const Case cases[] = {
        {"movement",
         [](GameObject* go) -> std::function<glm::vec3()> {
             auto* sway = go->AddComponent<game::SinusoidalMovement>();
             sway->MOVEMENT_AMOUNT_X = 1.0f;
             sway->MOVEMENT_AMOUNT_Y = 2.0f;
             sway->MOVEMENT_AMOUNT_Z = 3.0f;
             sway->MOVEMENT_SPEED = kSpeed;
             return [sway] { return sway->transform()->localPosition - sway->origPosition; };
         },
         {1.0f, 2.0f, 3.0f}},
        {"rotation",
         [](GameObject* go) -> std::function<glm::vec3()> {
             auto* sway = go->AddComponent<game::SinusoidalRotation>();
             sway->ROTATION_AMOUNT_X = 2.0f;
             sway->ROTATION_AMOUNT_Y = 15.0f;
             sway->ROTATION_SPEED = kSpeed;
             return [sway] { return sway->modRotation; };
         },
         {2.0f, 15.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto oneSecond = [&c](int framesPerSecond) {
            engine::Engine engine(HeadlessOptions());
            GameObject* go = GameObject::Create("Fighter");
            go->transform()->localPosition = {1.0f, 2.0f, 3.0f};
            const std::function<glm::vec3()> offset = c.add(go);
            engine.RunFrames(framesPerSecond, 1.0 / framesPerSecond);
            return Stand{go->GetComponent<game::SinusoidalEffect>()->count, offset()};
        };
        const Stand at60 = oneSecond(60);
        const Stand at120 = oneSecond(120);
        EXPECT_NEAR(at60.phase, 60 * kSpeed, 1e-4f);
        EXPECT_NEAR(at120.phase, at60.phase, 0.01f * at60.phase);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(at120.offset[axis], at60.offset[axis], 0.01f * c.amounts[axis]) << "axis " << axis;
        }
    }
}
