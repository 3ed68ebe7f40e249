// The weapon side of the upgrade screen: unlocking weapons, putting a weapon and a target choice into each
// slot, and that the battle opened afterwards flies what the screen showed.

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

#include "game/enemies/EnemiesScript.hpp"
#include "game/enemies/EnemyFighterShip.hpp"
#include "game/grid/GameGrid.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/player/PlayerScript.hpp"
#include "game/player/WeaponSlot.hpp"
#include "game/player/weapons/OrangeBeamScript.hpp"
#include "game/player/weapons/TurretScript.hpp"
#include "game/upgrade_screen/UpgradeWeaponsSlot.hpp"

#include "tests/game/upgrade_screen/UpgradeShop.hpp"
#include "tests/support/Battle.hpp"
#include "tests/support/StoredPrefs.hpp"

using testing_support::UpgradeShop;

namespace {

// Which of a slot's weapon cells show their select button ('S') or their unlock button ('L').
std::string Buttons(int slot) {
    // Two characters for each weapon id from 0 to 3, with a dot for a button that is not shown.
    // "S.S..L.L" means that 0 and 1 can be selected while 2 and 3 are locked. Shown asks for
    // activity in the whole hierarchy, so the slot's view has to be open when this is called.
    std::string shown;
    for (int id = 0; id < 4; ++id) {
        const std::string cell =
            "Slot" + std::to_string(slot) + "View/WeaponButtons/Weapon" + std::to_string(id);
        shown += UpgradeShop::Shown(cell + "/" + std::to_string(id)) ? 'S' : '.';
        shown += UpgradeShop::Shown(cell + "/Locked" + std::to_string(id)) ? 'L' : '.';
    }
    return shown;
}

bool Lit(const std::string& path) {
    engine::GameObject* go = UpgradeShop::Object(path);
    // Lit means exactly opaque green. A path that finds nothing reads as unlit, and an object that
    // is found must carry an Image.
    return go && go->GetComponent<engine::Image>()->color == glm::vec4(0, 1, 0, 1);
}

// The LEDs of a slot's three target buttons, lit or not, in the order RANDOM, STRONGEST, WEAKEST.
std::string Leds(int slot) {
    std::string leds;
    // The order follows the stored choices 0, 1 and 2, so the position of the '1' is the choice:
    // "010" stands for 1, the strongest.
    for (const char* button : {"RANDOMButton", "STRONGESTButton", "WEAKESTButton"}) {
        leds += Lit("Slot" + std::to_string(slot) + "View/" + button + "/Led") ? '1' : '0';
    }
    return leds;
}

}  // namespace

TEST_F(UpgradeShop, UnlockingAWeaponWithAndWithoutTheMoney) {
    // One short of the price of 300, to test the boundary from below.
    Open([](game::PDOScript& start) { start.MONEY = 299; });
    Click("UpgradesButtons/Tab2");
    EXPECT_EQ(TextOf("UnlockWeaponText"), "Next weapon $300");
    EXPECT_TRUE(Shown("NotEnoughMoneyButton"));
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_EQ(Buttons(1), "S.S..L.L");

    // Counts are taken just before the click, so the comparison sees only the sounds this click
    // plays: the locked one once, the ordinary one not at all.
    const int locked = audio().PlayCount("LOCKED_BUTTON"), clicks = audio().PlayCount("BUTTON");
    Click("NotEnoughMoneyButton");
    EXPECT_EQ(audio().PlayCount("LOCKED_BUTTON"), locked + 1);
    EXPECT_EQ(audio().PlayCount("BUTTON"), clicks);
    EXPECT_EQ(profile->UNLOCKED_WEAPONS, 2);
    EXPECT_EQ(profile->MONEY, 299);

    // Exactly the price must be enough. The money is changed behind the screen's back, so the test
    // leaves slot 1's view and opens slot 2's before it looks at the buttons again.
    profile->MONEY = 300;
    Click("Slot1Buttons/Tab0");
    Click("UpgradesButtons/Tab3");
    ASSERT_TRUE(Shown("UnlockButton"));
    Click("UnlockButton");
    EXPECT_EQ(profile->MONEY, 0);
    EXPECT_EQ(profile->UNLOCKED_WEAPONS, 3);
    // Read back from the preferences file, which shows that the purchase was stored and not just
    // kept in the profile.
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "UnlockedWeapons"), 3);
    EXPECT_EQ(TextOf("UnlockWeaponText"), "Next weapon $675");
    // The purchase left 0 against a next price of 675, so the refusing button is back.
    EXPECT_TRUE(Shown("NotEnoughMoneyButton"));
    // Both slots offer the new weapon.
    EXPECT_EQ(Buttons(2), "S.S.S..L");
    // From slot 2's view, Tab2 leads over to slot 1's.
    Click("Slot2Buttons/Tab2");
    EXPECT_EQ(Buttons(1), "S.S.S..L");
    // The block belongs to the slot views only.
    Click("Slot1Buttons/Tab0");
    EXPECT_FALSE(Shown("UnlockWeaponText"));
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_FALSE(Shown("NotEnoughMoneyButton"));
}

TEST_F(UpgradeShop, WithEveryWeaponOpenThereIsNothingLeftToBuy) {
    Open([](game::PDOScript& start) {
        // Plenty of money, so that a purchase could not fail for lack of it.
        start.MONEY = 5000;
        start.UNLOCKED_WEAPONS = 4;
    });
    Click("UpgradesButtons/Tab3");
    EXPECT_EQ(Buttons(2), "S.S.S.S.");
    EXPECT_EQ(TextOf("UnlockWeaponText"), "All weapons unlocked");
    EXPECT_FALSE(Shown("UnlockButton"));
    EXPECT_FALSE(Shown("NotEnoughMoneyButton"));
    // Called directly because neither button is shown. With all four weapons unlocked it must take
    // no money and leave the count at 4.
    screen->UnlockNextWeapon();
    EXPECT_EQ(profile->MONEY, 5000);
    EXPECT_EQ(profile->UNLOCKED_WEAPONS, 4);
}

TEST_F(UpgradeShop, TheLitLedIsTheStoredChoice) {
    Open([](game::PDOScript& start) {
        start.SLOT_1_TARGET = 1;
        start.SLOT_2_TARGET = 7;  // from a damaged store: the battle aims at random
    });
    Click("UpgradesButtons/Tab2");
    EXPECT_EQ(Leds(1), "010");
    Click("Slot1Buttons/Tab3");
    // The stored 7 is outside 0 to 2 and lights the RANDOM LED, in line with how the battle treats
    // it.
    EXPECT_EQ(Leds(2), "100");
    struct Case {
        const char* button;
        int choice;
        const char* leds;
    };
    // RANDOM is lit at the start and therefore comes last, so that each click has to move the
    // light to another LED.
    for (const Case& c : {Case{"WEAKESTButton", 2, "001"}, Case{"STRONGESTButton", 1, "010"},
                          Case{"RANDOMButton", 0, "100"}}) {
        SCOPED_TRACE(c.button);
        Click(std::string("Slot2View/") + c.button);
        EXPECT_EQ(profile->SLOT_2_TARGET, c.choice);
        EXPECT_EQ(testing_support::StoredInt(prefsPath, "Slot2Target"), c.choice);
        EXPECT_EQ(Leds(2), c.leds);
    }
    // The clicks in slot 2's view must not touch slot 1's choice.
    EXPECT_EQ(profile->SLOT_1_TARGET, 1);
}

namespace {

// Leaves the screen with the play button and runs the battle until its board is ready.
void FlyIntoTheBattle(UpgradeShop& shop) {
    shop.Click("PlayButton");
    // The scene change is awaited first and the board after it, each with its own limit. A failed
    // ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(testing_support::RunUntil(
        shop.engine, [&] { return shop.engine.activeScene().name() == "gamescene"; }, 10.0));
    ASSERT_TRUE(testing_support::RunUntil(shop.engine, testing_support::BoardReady, 15.0));
}

}  // namespace

TEST_F(UpgradeShop, TheWeaponsPutIntoTheSlotsAreTheBattlesSlotTilesAndWeapons) {
    Open([](game::PDOScript& start) {
        // Levels count from 0 here, so this is the first one.
        start.CURRENT_LEVEL = 0;
        // Weapons 2 and 3 have a select button to click only once they are unlocked.
        start.UNLOCKED_WEAPONS = 4;
    });
    Click("UpgradesButtons/Tab2");
    Click("Slot1View/WeaponButtons/Weapon2/2");
    // Selecting weapon 2 must switch its object on and that of weapon 0, the slot's weapon until
    // then, off. The glow moves in the same way.
    EXPECT_TRUE(Object("WeaponSlot1/2")->activeSelf());
    EXPECT_FALSE(Object("WeaponSlot1/0")->activeSelf());
    EXPECT_TRUE(Shown("Slot1View/WeaponButtons/Weapon2/2/SelectedGlow"));
    EXPECT_FALSE(Shown("Slot1View/WeaponButtons/Weapon0/0/SelectedGlow"));
    Click("Slot1Buttons/Tab3");
    Click("Slot2View/WeaponButtons/Weapon3/3");
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "Slot1"), 2);
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "Slot2"), 3);

    FlyIntoTheBattle(*this);
    game::TheGame* battle = testing_support::Battle();
    const auto& tiles = battle->gameGrid->GridItemsAvailable;
    ASSERT_EQ(tiles.size(), 7u);
    // Index 2 holds slot 1's tile and index 4 slot 2's. Both are checked for null before their
    // paths are read.
    ASSERT_TRUE(tiles[2] && tiles[4]);
    EXPECT_EQ(tiles[2]->path, "PlayerShip/Grid/Items/TileOrangeSlot1");
    EXPECT_EQ(tiles[4]->path, "PlayerShip/Grid/Items/TileTurretSlot2");
    auto* player = engine::GameObject::Find("PlayerShip")->GetComponent<game::PlayerScript>();
    ASSERT_TRUE(player->weaponSlot1 && player->weaponSlot2);
    // The slots carry the weapons they spawned (their weaponType field is not what they fill from).
    EXPECT_NE(dynamic_cast<game::OrangeBeamScript*>(player->weaponSlot1->weaponInSlot.get()), nullptr);
    EXPECT_NE(dynamic_cast<game::TurretScript*>(player->weaponSlot2->weaponInSlot.get()), nullptr);
}

// TEST_P needs a fixture that carries a parameter. Deriving one here leaves the TEST_F tests on
// UpgradeShop without any.
class UpgradeShopTargets : public UpgradeShop, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpgradeShopTargets, TheBattleAimsWhereTheLitLedSays) {
    const std::string button = GetParam();
    // Level 5 brings three fighters.
    Open([](game::PDOScript& start) {
        start.CURRENT_LEVEL = 4;
        start.UNLOCKED_LEVELS = 5;
    });
    Click("UpgradesButtons/Tab2");
    Click("Slot1View/" + button);
    // Confirms the LED first, so that the aim checked below is compared with what the screen
    // really showed.
    ASSERT_TRUE(Lit("Slot1View/" + button + "/Led"));

    FlyIntoTheBattle(*this);
    auto* fleet = engine::GameObject::Find("Enemies")->GetComponent<game::EnemiesScript>();
    std::vector<game::EnemyFighterShip*> fighters;
    for (const auto& go : fleet->enemyFighters) {
        // Entries of the fleet's list can be empty, and only live fighters are collected.
        if (go) fighters.push_back(go->GetComponent<game::EnemyFighterShip>());
    }
    ASSERT_EQ(fighters.size(), 3u);
    // Tell the fighters apart, the most powerful and the weakest being different ships, so only the rule
    // asked for picks its one.
    const float power[3] = {0.6f, 1.4f, 0.9f}, health[3] = {40.0f, 90.0f, 20.0f};
    // Fighter 1 gets the most power, 1.4, and fighter 2 the least health, 20. Fighter 0 has the
    // least power, 0.6, so a "weakest" that went by power would pick the wrong ship.
    for (size_t i = 0; i < 3; ++i) {
        fighters[i]->Power = power[i];
        fighters[i]->Health = health[i];
    }
    // Returns the object of the fighter with the largest key, since GetTargetEnemy's picks are
    // compared as game objects.
    auto most = [&](auto key) {
        return (*std::max_element(fighters.begin(), fighters.end(),
                                  [&](auto* a, auto* b) { return key(a) < key(b); }))
            ->gameObject();
    };
    engine::GameObject* strongest = most([](game::EnemyFighterShip* f) { return f->Power; });
    // Negating the health turns the largest key into the smallest health: -20 is above -40 and
    // -90.
    engine::GameObject* weakest = most([](game::EnemyFighterShip* f) { return -f->Health; });
    game::TheGame* battle = testing_support::Battle();
    if (button == "STRONGESTButton") {
        // Repeated because a single pick could be right by luck; an even random choice among three
        // would match five times running only once in 243.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(battle->GetTargetEnemy(1), strongest);
    } else if (button == "WEAKESTButton") {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(battle->GetTargetEnemy(1), weakest);
    } else {
        // At random: over many picks more than one fighter comes up.
        std::set<engine::GameObject*> picked;
        // The set keeps distinct picks only, so its size is the number of different targets that
        // came up.
        for (int i = 0; i < 60; ++i) picked.insert(battle->GetTargetEnemy(1));
        EXPECT_GT(picked.size(), 1u);
    }
}

// The last argument names each test after its button. Such names must be unique and free of spaces
// and punctuation, which these three are.
INSTANTIATE_TEST_SUITE_P(EveryTargetButton, UpgradeShopTargets,
                         ::testing::Values("RANDOMButton", "STRONGESTButton", "WEAKESTButton"),
                         [](const auto& test) { return std::string(test.param); });
