#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Light.hpp"

#include "game/main_game/BattleLooks.hpp"

#include "tests/game/player/ShipFixture.hpp"

namespace {

using engine::GameObject;
using ship_tests::ShipFixture;

constexpr glm::vec4 kCalm{1.0f, 1.0f, 1.0f, 1.0f};

// The ship of a profile with a hull of 90 (a third of it is 30), its cockpit light under the warning.
class HullWarningTest : public ShipFixture {
protected:
    engine::Light* light = GameObject::Create("CockpitLight")->AddComponent<engine::Light>();

    void SetUp() override {
        profile->MAX_HEALTH = 90.0f;
        light->color = kCalm;
        ship->gameObject()->AddComponent<game::HullWarning>()->CockpitLight = light;
        Step();
    }
};

}  // namespace

TEST_F(HullWarningTest, TheCockpitTurnsRedBelowAThirdOfTheHullOfTheProfileInUse) {
    ship->GotHit(59.0f);
    Step();
    EXPECT_EQ(light->color, kCalm) << "31 of 90 is not low yet";

    ship->GotHit(2.0f);
    Step();
    EXPECT_NE(light->color, kCalm) << "29 of 90 is low";

    // A profile made anew (the old one gone) sets the threshold from then on: 29 of 60 is not low.
    engine::Object::Destroy(profile->gameObject());
    Step();
    profile = GameObject::Create("PDO")->AddComponent<game::PDOScript>();
    profile->MAX_HEALTH = 60.0f;
    Step();
    EXPECT_EQ(light->color, kCalm);
}
