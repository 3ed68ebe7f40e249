/*
 * Clones objects with Instantiate and checks that the copy has the source's values but shares none
 * of its components or children. Sources are either live objects or templates built by a recipe
 * registered under a path. A clone can also be placed at a world position under a parent, and
 * loading an unknown path gives null and a log entry.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

// Mixes a plain value with a vector, so both kinds of member are checked for copying.
struct Health : engine::Component {
    int current = 100;
    std::vector<int> hits;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

}  // namespace

TEST(Instantiate, ACloneHasItsOwnComponentsWithCopiedValues) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto* original = GameObject::Create("Fighter");
    original->layer = 3;
    original->transform()->localPosition = {1, 2, 3};
    auto* health = original->AddComponent<Health>();
    health->current = 42;
    health->hits = {1, 2};
    GameObject::Create("Wing", original->transform())->AddComponent<Health>()->current = 7;

    GameObject* copy = engine::Instantiate(*original);
    auto* copyHealth = copy->GetComponent<Health>();
    ASSERT_NE(copyHealth, nullptr);
    EXPECT_NE(copyHealth, health);
    EXPECT_EQ(copy->name, "Fighter(Clone)");
    EXPECT_EQ(copy->layer, 3);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copyHealth->current, 42);
    EXPECT_EQ(copyHealth->hits, (std::vector<int>{1, 2}));
    // The original woke once inside AddComponent, so the copy starts from 1 and ends at 2.
    EXPECT_EQ(copyHealth->awakes, health->awakes + 1);  // the copied count, then its own Awake
    // Writing to the copy must leave the original at 42, which shows the two have separate
    // storage.
    copyHealth->current = 1;
    EXPECT_EQ(health->current, 42);
    engine::Transform* wing = copy->transform()->Find("Wing");
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->gameObject()->GetComponent<Health>()->current, 7);
    EXPECT_NE(wing, original->transform()->Find("Wing"));
}

TEST(Instantiate, TemplatesArePlacedAndMissingPathsAreLogged) {
    engine::Engine engine(testing_support::HeadlessOptions());
    engine.resources().Register("Prefabs/Bolt", [] { return GameObject::Create("Bolt"); });
    auto* parent = GameObject::Create("Parent");
    parent->transform()->localPosition = {10, 0, 0};
    // The position is in world space although a parent is given: with the parent at x = 10, a
    // world x of 1 becomes a local x of 1 - 10 = -9.
    GameObject* bolt = engine::Instantiate(*engine::Resources::Load("Prefabs/Bolt"), glm::vec3(1, 1, 1),
                                           glm::quat(1, 0, 0, 0), parent->transform());
    EXPECT_EQ(bolt->transform()->parent(), parent->transform());
    EXPECT_NEAR(bolt->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bolt->transform()->localPosition.x, -9.0f, 1e-5f);

    engine::LogCapture capture;
    EXPECT_EQ(engine::Resources::Load("Prefabs/Missing"), nullptr);
    EXPECT_EQ(capture.count("Prefabs/Missing"), 1);
}
