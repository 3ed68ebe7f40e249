#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include "game/visual_effects/StraightMovementScript.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using game::StraightMovementScript;
using testing_support::HeadlessOptions;

TEST(StraightMovementScript, DriftsEveryFixedStepAndStartsOverOnTheFirstStepPastEachPeriod) {
    // One fixed step per frame. The periods are chosen off the 0.02 s grid so that "past the period"
    // never hinges on two equal times rounding apart.
    struct Case {
        float period;
        int stepsPerRun;  // the period rounded up to whole fixed steps
    };
    for (const Case& c : {Case{0.99f, 50}, Case{0.49f, 25}, Case{0.05f, 3}}) {
        SCOPED_TRACE(::testing::Message() << "period " << c.period);
        Engine engine(HeadlessOptions());
        const glm::vec3 start{1.0f, 2.0f, 3.0f};
        auto* object = GameObject::Create("Streak");
        object->transform()->localPosition = start;
        auto* mover = object->AddComponent<StraightMovementScript>();
        mover->MOVEMENT = {0.0f, 0.0f, 0.5f};
        mover->START_FREQUENCY_SECONDS = c.period;

        std::vector<int> restarts;
        float z = start.z;
        for (int step = 1; step <= 4 * c.stepsPerRun + 2; ++step) {
            engine.Frame(Engine::kFixedStep);
            const glm::vec3 at = object->transform()->localPosition;
            EXPECT_EQ(glm::vec2(at), glm::vec2(start));
            if (std::abs(at.z - (start.z + 0.5f)) < 1e-5f) {
                restarts.push_back(step);
            } else {
                EXPECT_NEAR(at.z, z + 0.5f, 1e-4f) << "step " << step;
            }
            z = at.z;
        }
        // The first step after the first run moves off the start; the start time was the first frame's,
        // so the next step starts over, and from there once per period.
        std::vector<int> expected{1};
        for (int s = 2; s <= 4 * c.stepsPerRun + 2; s += c.stepsPerRun) expected.push_back(s);
        EXPECT_EQ(restarts, expected);
    }
}
