// A battle on a phone whose screen has a notch and a home indicator: the HUD's labels and buttons move in
// by the margins the screen covers and still answer where they are drawn, and the pause panel's shade
// still dims the whole screen.

#include <memory>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/Names.hpp"
#include "game/main_game/PauseScript.hpp"

#include "tests/support/Battle.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

glm::vec4 Corners(const char* name) {
    GameObject* object = GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return {};
    auto corners = engine::RectTransform::Of(object)->worldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

}  // namespace

TEST(NotchedPhone, TheBattleHudMovesInByTheInsetsAndItsButtonsStillAnswer) {
    engine::Engine battle(BattleOptions(BattleLaunch(1)));
    battle.SetScreenSize(540, 1170);
    ASSERT_TRUE(OpenBattle(battle));
    ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
    const char* top[] = {"PauseButton", "ResetGridButton", game::names::kMoneyText, game::names::kXpText};
    glm::vec4 before[4];
    for (int i = 0; i < 4; ++i) before[i] = Corners(top[i]);

    // A notch 47 px deep, rounded corners 12 px in at the sides, a home indicator 34 px tall.
    battle.SetSafeAreaInsets({12, 12, 47, 34});
    battle.RunFrames(2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(top[i]);
        const glm::vec4 after = Corners(top[i]);
        // Pinned to the top left or the top right: down by the notch, in by that side's corner.
        const float side = before[i].x < 270.0f ? 12.0f : -12.0f;
        EXPECT_NEAR(after.x - before[i].x, side, 0.01f);
        EXPECT_NEAR(after.z - before[i].z, side, 0.01f);
        EXPECT_NEAR(after.y - before[i].y, -47.0f, 0.01f);
        EXPECT_NEAR(after.w - before[i].w, -47.0f, 0.01f);
        EXPECT_LE(after.w, 1170.0f - 47.0f);
    }

    // The pause button answers at its new place.
    auto* pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
    battle.input().Click(CentreOf(pause->PauseButton.get()));
    battle.RunFrames(3);
    EXPECT_TRUE(battle.paused());
    EXPECT_TRUE(Shown(pause->PausePanel));
    GameObject* shade = GameObject::Find("Shade");
    ASSERT_NE(shade, nullptr);
    const auto corners = engine::RectTransform::Of(shade)->worldCorners();
    EXPECT_EQ(glm::vec2(corners[0]), glm::vec2(0.0f)) << "the shade's lower left";
    EXPECT_EQ(glm::vec2(corners[2]), glm::vec2(540.0f, 1170.0f)) << "the shade's upper right";
}
