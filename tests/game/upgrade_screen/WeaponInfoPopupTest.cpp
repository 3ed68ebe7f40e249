// The weapon info popup beside a slot: the tile picture and texts of the slot's weapon, the growth from a
// flat bar, the typing once it is open, and the close.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

#include "game/upgrade_screen/WeaponInfoPopup.hpp"

#include "tests/game/upgrade_screen/UpgradeShop.hpp"

using testing_support::UpgradeShop;

namespace {

// The names of the popup's tile pictures that are shown.
std::vector<std::string> ShownTiles(const game::WeaponInfoPopup& popup) {
    std::vector<std::string> shown;
    for (const auto& tile : popup.weaponTiles) {
        // activeSelf reads the tile's own flag, so a tile counts even while the popup is still
        // scaled down to nothing. Empty references are skipped.
        if (tile && tile->activeSelf()) shown.push_back(tile->name);
    }
    return shown;
}

}  // namespace

TEST_F(UpgradeShop, TheSlotViewOpensThePopupAndTypesTheWeaponsText) {
    Open();
    game::WeaponInfoPopup* popup = screen->weaponInfoPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->localScale, glm::vec3(0.0f));
    EXPECT_TRUE(ShownTiles(*popup).empty());

    Click("UpgradesButtons/Tab2");
    EXPECT_EQ(ShownTiles(*popup), std::vector<std::string>{"TileMissileSlot1"});
    EXPECT_EQ(popup->tilesRequiredText->text, "5x to shoot");
    EXPECT_EQ(popup->transform()->position(), popup->slot1Position);

    // It opens as a flat bar first, and types nothing until it is fully open.
    std::vector<std::string> typed;
    bool flatBar = false;
    for (int i = 0; i < 300 && popup->infoText->text != popup->textStr; ++i) {
        engine.Frame(1.0 / 60.0);
        const glm::vec3 scale = popup->transform()->localScale;
        flatBar |= scale.y == 0.2f && scale.x > 0.5f;
        if (!popup->largeEnough) {
            EXPECT_EQ(popup->infoText->text, "");
        }
        if (typed.empty() || typed.back() != popup->infoText->text) typed.push_back(popup->infoText->text);
    }
    EXPECT_TRUE(flatBar);
    EXPECT_EQ(popup->transform()->localScale, popup->popupFullScale);
    EXPECT_EQ(popup->infoText->text, "Slow projectile\nHigh damage");
    // Letter by letter: every step is the one before and a letter or a few more (as many as their waits
    // fit in the frame).
    EXPECT_GT(typed.size(), popup->textStr.size() / 3);
    for (size_t i = 1; i < typed.size(); ++i) {
        EXPECT_GT(typed[i].size(), typed[i - 1].size()) << typed[i];
        EXPECT_EQ(typed[i].substr(0, typed[i - 1].size()), typed[i - 1]);
    }

    // The camera faces the popup's face, not its back.
    const glm::vec3 towardsCamera =
        engine::GameObject::Find("Main Camera")->transform()->position() - popup->transform()->position();
    EXPECT_LT(glm::dot(popup->transform()->forward(), towardsCamera), 0.0f);
}

TEST_F(UpgradeShop, AnotherWeaponInTheSlotRetypesTheOpenPopup) {
    Open();
    game::WeaponInfoPopup* popup = screen->weaponInfoPopup.get();
    Click("UpgradesButtons/Tab3");
    // The popup has to be fully open before the weapon changes, otherwise the scale check after
    // the click would say nothing about it staying open.
    engine.RunFrames(240);
    ASSERT_TRUE(popup->largeEnough);
    EXPECT_EQ(popup->transform()->position(), popup->slot2Position);

    // Weapon 1 can be selected with a new player's profile, which starts with weapons 0 and 1
    // unlocked.
    Click("Slot2View/WeaponButtons/Weapon1/1");
    EXPECT_EQ(profile->SLOT_2, 1);
    EXPECT_TRUE(Object("WeaponSlot2/1")->activeSelf());
    EXPECT_EQ(ShownTiles(*popup), std::vector<std::string>{"TilePlasmaSlot2"});
    EXPECT_EQ(popup->tilesRequiredText->text, "3x to shoot");
    // Still at full scale three frames after the click: the new text is typed without closing and
    // growing again.
    EXPECT_EQ(popup->transform()->localScale, popup->popupFullScale);
    engine.RunFrames(240);
    EXPECT_EQ(popup->infoText->text, "Shoots blue beam\n1 second per shot\nModerate damage");
}

TEST_F(UpgradeShop, LeavingTheSlotViewClosesThePopupAsAFlatBar) {
    Open();
    game::WeaponInfoPopup* popup = screen->weaponInfoPopup.get();
    Click("UpgradesButtons/Tab2");
    engine.RunFrames(240);
    Click("Slot1Buttons/Tab1");
    // The target drops to zero at once, while the scale itself follows over the next frames.
    EXPECT_EQ(popup->targetScale, glm::vec3(0.0f));
    bool flatBar = false;
    // The loop ends only at a scale of exactly zero, so the popup has to land on it and not merely
    // come near.
    for (int i = 0; i < 300 && popup->transform()->localScale != glm::vec3(0.0f); ++i) {
        engine.Frame(1.0 / 60.0);
        const glm::vec3 scale = popup->transform()->localScale;
        // As long as the width is above 0.1 the height must be exactly 0.2; the last stretch down
        // to zero is left open.
        if (scale.x > 0.1f) {
            EXPECT_EQ(scale.y, 0.2f);
        }
        flatBar |= scale.y == 0.2f;
    }
    EXPECT_TRUE(flatBar);
    EXPECT_EQ(popup->transform()->localScale, glm::vec3(0.0f));
}

// These lookups are static and need neither an engine nor a popup. The value 9 matches none of the
// five weapons and must give the fallback texts and an empty prefix.
TEST(WeaponInfoPopup, TextsOfEveryWeaponAndOfAnUnknownOne) {
    using game::WeaponType;
    struct Case {
        WeaponType type;
        const char* prefix;
        const char* requirement;
    };
    for (const Case& c :
         {Case{WeaponType::MISSILE, "TileMissile", "5x to shoot"},
          Case{WeaponType::RAILGUN, "TileRailgun", "----"},
          Case{WeaponType::ORANGE_BEAM, "TileOrange", "5x to shoot"},
          Case{WeaponType::PLASMA_BEAM, "TilePlasma", "3x to shoot"},
          Case{WeaponType::TURRET, "TileTurret", "3x to shoot"}, Case{WeaponType(9), "", "n/a"}}) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(game::WeaponInfoPopup::getTilePrefix(c.type), c.prefix);
        EXPECT_EQ(game::WeaponInfoPopup::getRequirementText(c.type), c.requirement);
    }
    EXPECT_EQ(game::WeaponInfoPopup::getInfoText(WeaponType(9)), "n/a");
}
