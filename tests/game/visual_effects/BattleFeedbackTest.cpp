// The battle's numbers and flashes, watched in a whole battle: a hit enemy's damage number, the money
// and repair pops, and the red edges of a hit on the ship, each readable and each gone soon after.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/main_game/HealthBarScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PDOScript.hpp"
#include "game/visual_effects/BattleFeedback.hpp"
#include "game/visual_effects/FloatingText.hpp"

#include "tests/support/Battle.hpp"

using engine::GameObject;
using engine::Ref;
using game::BattleFeedback;
using game::FloatingText;
using namespace testing_support;

namespace {

std::vector<Ref<FloatingText>> Floating(GameObject* canvas) {
    std::vector<Ref<FloatingText>> found;
    for (engine::Transform* child : canvas->transform()->children()) {
        if (auto* text = child->gameObject()->GetComponent<FloatingText>()) found.emplace_back(text);
    }
    return found;
}

bool EdgesShown(GameObject* canvas) {
    for (engine::Transform* child : canvas->transform()->children()) {
        if (child->gameObject()->name == BattleFeedback::kEdgeName && child->gameObject()->activeSelf())
            return true;
    }
    return false;
}

}  // namespace

TEST(BattleFeedback, HitsPopsAndTheEdgeFlashShowReadablyAndGoAway) {
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        engine::Engine engine(BattleOptions(BattleLaunch(1)));
        engine.SetScreenSize(size.x, size.y);
        ASSERT_TRUE(OpenBattle(engine));
        ASSERT_TRUE(RunUntil(engine, BoardReady, 10.0));
        auto* fleet = GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>();
        // The fleet holds its fire, and what it already fired lands, so only the test's hits count.
        fleet->StopFighting();
        engine.RunFor(3.0);
        GameObject* canvas = GameObject::Find("BattleFeedback");
        ASSERT_NE(canvas, nullptr);
        for (const Ref<FloatingText>& text : Floating(canvas)) engine::Object::Destroy(text->gameObject());
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(Floating(canvas).empty());
        ASSERT_FALSE(EdgesShown(canvas));
        const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();

        // A hit enemy: its damage shows just above it, at least 12 pixels high once popped.
        GameObject* enemy = fleet->enemyFighters.front().get();
        auto* ship = enemy->GetComponent<game::EnemyFighterShip>();
        const float health = ship->Health;
        ship->GotHit(3.0f);
        engine.Frame(1.0 / 60.0);
        std::vector<Ref<FloatingText>> shown = Floating(canvas);
        ASSERT_EQ(shown.size(), 1u);
        engine.RunFor(0.15);
        auto* label = shown[0]->GetComponent<engine::Text>();
        EXPECT_EQ(label->text, BattleFeedback::Amount(health - ship->Health));
        EXPECT_GE(float(label->fontSize) * scale, 12.0f);
        const glm::vec3 at =
            Battle()->GetComponent<engine::Camera>()->WorldToScreenPoint(enemy->transform()->position());
        const glm::vec2 number = CentreOf(shown[0]->gameObject());
        EXPECT_NEAR(number.x, at.x, 2.0f);
        EXPECT_GT(number.y, at.y) << "above the ship";
        EXPECT_LT(number.y, at.y + 0.1f * float(size.y));
        // A second hit soon after adds up in the same number rather than stacking another over the hull.
        ship->GotHit(2.0f);
        engine.Frame(1.0 / 60.0);
        EXPECT_EQ(Floating(canvas).size(), 1u);
        EXPECT_EQ(label->text, BattleFeedback::Amount(health - ship->Health));
        engine.RunFor(1.0);
        EXPECT_FALSE(shown[0]) << "the number has gone";

        // Money and a repair pop "+N" in their own colours.
        game::PDOScript* profile = Battle()->playerData.get();
        profile->MONEY += 7;
        engine.Frame(1.0 / 60.0);
        shown = Floating(canvas);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->GetComponent<engine::Text>()->text, "+7");
        EXPECT_EQ(glm::vec3(shown[0]->GetComponent<engine::Text>()->color),
                  glm::vec3(BattleFeedback::kMoneyColor));
        EXPECT_GT(CentreOf(shown[0]->gameObject()).y, 0.85f * float(size.y)) << "in the HUD band";
        engine.RunFor(1.0);
        EXPECT_FALSE(shown[0]);

        auto* hull = GameObject::Find("PlayerHealthBar")->GetComponent<game::HealthBarScript>();
        hull->DecreaseHealth(20.0f);
        engine.Frame(1.0 / 60.0);
        EXPECT_TRUE(EdgesShown(canvas)) << "a hit flashes the edges";
        engine.RunFor(BattleFeedback::kEdgeSeconds + 0.1);
        EXPECT_FALSE(EdgesShown(canvas)) << "and briefly";
        const float before = hull->GetHealth();
        hull->AddHealth();
        engine.Frame(1.0 / 60.0);
        shown = Floating(canvas);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->GetComponent<engine::Text>()->text,
                  "+" + BattleFeedback::Amount(hull->GetHealth() - before));
        EXPECT_FALSE(EdgesShown(canvas)) << "a repair is no hit";
        engine.RunFor(1.0);
        EXPECT_FALSE(shown[0]);
    }
}
