// The upgrade shop: its prices, buying a level with and without enough money (and what a refusal tells),
// what reaches the disk, the play button, the way back and the departure into the battle.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Light.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/upgrade_screen/UpgradeController.hpp"
#include "game/upgrade_screen/UpgradeUnitsScript.hpp"

#include "content/scenes/UiKit.hpp"

#include "tests/game/upgrade_screen/UpgradeShop.hpp"
#include "tests/support/StoredPrefs.hpp"

using game::UpgradeType;
using testing_support::UpgradeShop;

TEST(UpgradePrices, EveryLineAtLevelsZeroToEight) {
    // Current level, then the price of the next level of laser, shield, income, repair tile, special tile.
    constexpr int kTable[9][6] = {
        {0, 75, 50, 55, 60, 50},          {1, 250, 200, 120, 240, 200},     {2, 525, 450, 195, 540, 450},
        {3, 900, 800, 280, 960, 800},     {4, 1375, 1250, 375, 1500, 1250}, {5, 1950, 1800, 480, 2160, 1800},
        {6, 2625, 2450, 595, 2940, 2450}, {7, 3400, 3200, 720, 3840, 3200}, {8, 4275, 4050, 855, 4860, 4050},
    };
    constexpr UpgradeType kLines[5] = {UpgradeType::LASER, UpgradeType::SHIELD, UpgradeType::INCOME,
                                       UpgradeType::REPAIR_TILE, UpgradeType::SPECIAL_TILE};
    for (const auto& row : kTable) {
        for (int line = 0; line < 5; ++line) {
            EXPECT_EQ(game::UpgradeScreen::UpgradePrice(kLines[line], row[0]), row[line + 1])
                << "line " << int(kLines[line]) << " at level " << row[0];
        }
    }
    // A damaged store's levels never make a level free or wrap round to a negative price.
    EXPECT_EQ(game::UpgradeScreen::UpgradePrice(UpgradeType::LASER, -3), 75);
    EXPECT_EQ(game::UpgradeScreen::UpgradePrice(UpgradeType::REPAIR_TILE, 1000000), 2147483647);
}

namespace {

struct Purchase {
    const char* row;   // the row's path under its view
    const char* view;  // the tab that shows it
    int game::PDOScript::*level;
    int price;      // at level 2
    int nextPrice;  // at level 3
};

const Purchase kPurchases[] = {
    {"UpgradesView/LASERRow", "UpgradesButtons/Tab0", &game::PDOScript::WEAPON_UPGRADE_LEVEL, 525, 900},
    {"UpgradesView/SHIELDRow", "UpgradesButtons/Tab0", &game::PDOScript::SHIELD_UPGRADE_LEVEL, 450, 800},
    {"UpgradesView/INCOMERow", "UpgradesButtons/Tab0", &game::PDOScript::INCOME_UPGRADE_LEVEL, 195, 280},
    {"GridUpgradesView/REPAIR TILERow", "UpgradesButtons/Tab1", &game::PDOScript::REPAIR_TILE_UPGRADE_LEVEL,
     540, 960},
    {"GridUpgradesView/SPECIAL TILERow", "UpgradesButtons/Tab1", &game::PDOScript::SPECIAL_TILE_UPGRADE_LEVEL,
     450, 800},
};

// The line a purchase buys, as test names and listings show it: "LASER", "REPAIRTILE".
std::string LineName(const Purchase& p) {
    std::string name;
    const std::string row = p.row;
    for (char c : row.substr(row.find('/') + 1, row.rfind("Row") - row.find('/') - 1)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

void PrintTo(const Purchase& p, std::ostream* out) { *out << LineName(p); }

// Indicators lit on a row, as a string of 1 and 0 from indicator 0 to 8.
std::string Lit(const std::string& row) {
    std::string lit;
    for (int i = 0; i < 9; ++i) {
        engine::GameObject* go = UpgradeShop::Object(row + "/" + std::to_string(i));
        lit += go && go->GetComponent<engine::Image>()->color == glm::vec4(0, 1, 0, 1) ? '1' : '0';
    }
    return lit;
}

}  // namespace

class UpgradeShopBuying : public UpgradeShop, public ::testing::WithParamInterface<Purchase> {};

TEST_P(UpgradeShopBuying, ExactlyEnoughBuysALevelOneShortBuysNothing) {
    const Purchase& p = GetParam();
    Open([&](game::PDOScript& start) {
        start.*p.level = 2;
        start.MONEY = p.price - 1;
    });
    if (std::string(p.view) != "UpgradesButtons/Tab0") Click(p.view);
    const std::string buy = std::string(p.row) + "/BuyButton";
    engine::LogCapture log;

    // One short: nothing changes, but the press still answers with the click.
    const int clicks = audio().PlayCount("BUTTON");
    Click(buy);
    EXPECT_EQ(profile->MONEY, p.price - 1);
    EXPECT_EQ(profile->*p.level, 2);
    EXPECT_EQ(audio().PlayCount("BUTTON"), clicks + 1);
    EXPECT_TRUE(log.contains("Not enough money, SHOULD SHOW INFO ABOUT IT!"));
    EXPECT_EQ(TextOf(std::string(p.row) + "/CostText"), "$" + std::to_string(p.price));

    // Exactly enough: the level is bought, the row shows it and asks the next price.
    profile->MONEY = p.price;
    Click(buy);
    EXPECT_EQ(profile->MONEY, 0);
    EXPECT_EQ(profile->*p.level, 3);
    EXPECT_EQ(audio().PlayCount("BUTTON"), clicks + 2);
    EXPECT_TRUE(log.contains("Succesfully bought"));
    EXPECT_EQ(Lit(p.row), "111000000");
    EXPECT_EQ(TextOf(std::string(p.row) + "/CostText"), "$" + std::to_string(p.nextPrice));
    EXPECT_EQ(TextOf("MoneyText"), "$ 0");
}

INSTANTIATE_TEST_SUITE_P(EveryLine, UpgradeShopBuying, ::testing::ValuesIn(kPurchases),
                         [](const auto& test) { return LineName(test.param); });

TEST_F(UpgradeShop, APurchaseIsOnDiskAtOnceAndAHealthRowBuysNothing) {
    Open([](game::PDOScript& start) { start.MONEY = 80; });
    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "Money"), 5);
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "LaserUpgradeLevel"), 1);
    EXPECT_EQ(Lit("UpgradesView/LASERRow"), "100000000");

    // The shop sells no hull line: a row of that kind changes nothing and says so.
    auto* row = Object("UpgradesView/SHIELDRow")->GetComponent<game::UpgradeController>();
    row->upgradeType = UpgradeType::HEALTH;
    profile->MONEY = 100000;
    engine::LogCapture log;
    row->TryBuy();
    EXPECT_EQ(profile->MONEY, 100000);
    EXPECT_EQ(profile->HEALTH_UPGRADE_LEVEL, 0);
    EXPECT_EQ(profile->SHIELD_UPGRADE_LEVEL, 0);
    EXPECT_TRUE(log.contains("Not enough money, SHOULD SHOW INFO ABOUT IT!"));
}

TEST_F(UpgradeShop, ALineSellsPastItsNineIndicatorsAndStopsWhereAStoredLevelIsHeld) {
    // Levels above 8 count and are sold; the top level is where a stored level reads back as at most,
    // so nothing bought there is lost on the next load.
    Open([](game::PDOScript& start) {
        start.WEAPON_UPGRADE_LEVEL = 8;
        start.REPAIR_TILE_UPGRADE_LEVEL = game::PDOScript::kMaxUpgradeLevel - 1;
        start.MONEY = 1000000000;
    });
    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(profile->WEAPON_UPGRADE_LEVEL, 9);
    EXPECT_EQ(Lit("UpgradesView/LASERRow"), "111111111");

    Click("UpgradesButtons/Tab1");
    Click("GridUpgradesView/REPAIR TILERow/BuyButton");
    ASSERT_EQ(profile->REPAIR_TILE_UPGRADE_LEVEL, game::PDOScript::kMaxUpgradeLevel);
    const int money = profile->MONEY;
    Click("GridUpgradesView/REPAIR TILERow/BuyButton");
    EXPECT_EQ(profile->REPAIR_TILE_UPGRADE_LEVEL, game::PDOScript::kMaxUpgradeLevel);
    EXPECT_EQ(profile->MONEY, money);
    EXPECT_EQ(testing_support::StoredInt(prefsPath, "RepairTileUpgradeLevel"),
              game::PDOScript::kMaxUpgradeLevel);
}

TEST_F(UpgradeShop, APriceThePlayerCannotPayIsDimmedButStillAnswers) {
    Open([](game::PDOScript& start) { start.MONEY = 60; });
    auto colourOf = [](const std::string& path) {
        return Object(path)->GetComponentInChildren<engine::Text>(true)->color;
    };
    // 60 pays the shield (50) and the income (55), not the laser (75).
    EXPECT_NE(colourOf("UpgradesView/LASERRow/CostText"), colourOf("UpgradesView/SHIELDRow/CostText"));
    EXPECT_EQ(colourOf("UpgradesView/SHIELDRow/CostText"), colourOf("UpgradesView/INCOMERow/CostText"));
    Click("UpgradesView/SHIELDRow/BuyButton");
    // 10 left: now the income is out of reach too.
    EXPECT_EQ(colourOf("UpgradesView/INCOMERow/CostText"), colourOf("UpgradesView/LASERRow/CostText"));
}

TEST_F(UpgradeShop, ALevelZeroRowIsDarkAPurchaseBurstsOnItsLightAndARefusalShakesBuy) {
    Open([](game::PDOScript& start) {
        start.MONEY = 80;
        start.SHIELD_UPGRADE_LEVEL = 9;
    });
    EXPECT_EQ(Lit("UpgradesView/LASERRow"), "000000000") << "nothing bought, nothing lit";
    EXPECT_EQ(Lit("UpgradesView/SHIELDRow"), "111111111");

    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(Lit("UpgradesView/LASERRow"), "100000000");
    engine::GameObject* burst =
        Object("UpgradesView/LASERRow/" + std::string(game::UpgradeUnitsScript::kBurstName));
    ASSERT_NE(burst, nullptr) << "the bought light bursts";
    EXPECT_EQ(engine::RectTransform::Of(burst)->anchoredPosition,
              engine::RectTransform::Of(Object("UpgradesView/LASERRow/0"))->anchoredPosition);
    EXPECT_GT(engine::RectTransform::Of(burst)->sizeDelta.x,
              engine::RectTransform::Of(Object("UpgradesView/LASERRow/0"))->sizeDelta.x);
    engine.RunFor(game::UpgradeUnitsScript::kBurstSeconds + 0.1);
    EXPECT_EQ(Object("UpgradesView/LASERRow/" + std::string(game::UpgradeUnitsScript::kBurstName)), nullptr);
    EXPECT_EQ(Lit("UpgradesView/LASERRow"), "100000000") << "the light stays lit after its burst";

    // 5 left: the next laser level is out of reach, and BUY says no by shaking, then rests where it was.
    auto* buy = engine::RectTransform::Of(Object("UpgradesView/LASERRow/BuyButton"));
    const glm::vec2 rest = buy->anchoredPosition;
    Click("UpgradesView/LASERRow/BuyButton");
    EXPECT_EQ(profile->MONEY, 5);
    float reach = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        reach = std::max(reach, std::abs(buy->anchoredPosition.x - rest.x));
        EXPECT_EQ(buy->anchoredPosition.y, rest.y);
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_GT(reach, 4.0f);
    EXPECT_EQ(buy->anchoredPosition, rest);
    EXPECT_EQ(Object("UpgradesView/LASERRow/" + std::string(game::UpgradeUnitsScript::kBurstName)), nullptr)
        << "a refusal lights nothing";
}

TEST_F(UpgradeShop, ARefusedBuySaysHowMuchMoneyIsMissingBesideThePriceForASecondAndAHalf) {
    Open([](game::PDOScript& start) { start.MONEY = 60; });
    const std::string shortfall = "UpgradesView/LASERRow/ShortfallText";
    EXPECT_FALSE(Shown(shortfall)) << "nothing refused yet";
    Click("UpgradesView/SHIELDRow/BuyButton");
    EXPECT_FALSE(Shown(shortfall)) << "a purchase has nothing missing";

    // 10 left against the laser's 75.
    Click("UpgradesView/LASERRow/BuyButton");
    ASSERT_TRUE(Shown(shortfall));
    auto* label = Object(shortfall)->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Need $65 more");
    EXPECT_EQ(label->color, content::ui::palette::kAmber);
    // On the price's line, its text ending left of the price's.
    auto* price = Object("UpgradesView/LASERRow/CostText")->GetComponent<engine::Text>();
    const auto labelRect = engine::RectTransform::Of(label->gameObject())->rect();
    const auto priceRect = engine::RectTransform::Of(price->gameObject())->rect();
    EXPECT_LE(labelRect.max.x, priceRect.max.x - price->preferredSize().x);
    EXPECT_GT(labelRect.max.x, priceRect.max.x - price->preferredSize().x - 40.0f);
    EXPECT_FLOAT_EQ(labelRect.center().y, priceRect.center().y);

    engine.RunFor(1.3);
    EXPECT_TRUE(Shown(shortfall));
    engine.RunFor(0.25);
    EXPECT_FALSE(Shown(shortfall)) << "gone 1.5 s after the press";

    // A second refusal while it shows keeps it up for a full time from that press.
    Click("UpgradesView/LASERRow/BuyButton");
    engine.RunFor(1.0);
    Click("UpgradesView/LASERRow/BuyButton");
    engine.RunFor(1.0);
    EXPECT_TRUE(Shown(shortfall));
    engine.RunFor(0.5);
    EXPECT_FALSE(Shown(shortfall));
}

TEST(UpgradeScreen, ThePlayButtonShowsOnlyForAnOpenLevel) {
    struct Case {
        int currentLevel, unlockedLevels;
        bool play;
        const char* label;
    };
    for (const Case& c : {Case{0, 1, true, "PLAY LEVEL 1"}, Case{1, 1, false, "LEVEL 2 LOCKED"},
                          Case{4, 9, true, "PLAY LEVEL 5"}, Case{9, 9, false, "LEVEL 10 LOCKED"}}) {
        SCOPED_TRACE(std::to_string(c.currentLevel) + " of " + std::to_string(c.unlockedLevels));
        engine::Engine fresh(testing_support::HeadlessOptions());
        content::RegisterAll(fresh);
        ASSERT_TRUE(content::OpenFirstScene(fresh, "upgradescreen"));
        auto* pdo = game::PDOScript::FindOrCreatePDO("the test")->GetComponent<game::PDOScript>();
        pdo->CURRENT_LEVEL = c.currentLevel;
        pdo->UNLOCKED_LEVELS = c.unlockedLevels;
        fresh.RunFrames(2);
        EXPECT_EQ(UpgradeShop::Shown("PlayButton"), c.play);
        EXPECT_EQ(UpgradeShop::Shown("LockedPlayButton"), !c.play);
        EXPECT_EQ(UpgradeShop::TextOf(c.play ? "PlayButton" : "LockedPlayButton"), c.label);
    }
}

TEST_F(UpgradeShop, BackGoesToTheLevelSelectionOfTheCurrentWorld) {
    engine.RegisterScene("levelselectionworld2", [] {});
    Open([](game::PDOScript& start) { start.CURRENT_WORLD = 2; });
    Click("BackButton");
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld2");
}

TEST_F(UpgradeShop, TheBackKeyLeavesTheShop) {
    engine.RegisterScene("levelselectionworld1", [] {});
    Open();
    engine.input().KeyDown(engine::KeyCode::Escape);
    engine.RunFrames(1);
    EXPECT_EQ(engine.activeScene().name(), "levelselectionworld1");
}

TEST_F(UpgradeShop, TheBackKeyDoesNothingOnceTheShipIsLeaving) {
    engine.RegisterScene("levelselectionworld1", [] {});
    Open([](game::PDOScript& start) { start.CURRENT_LEVEL = 0; });
    WaitForArrival();
    screen->LoadGameScene();
    engine.input().KeyDown(engine::KeyCode::Escape);
    engine.RunFrames(2);
    engine.input().KeyUp(engine::KeyCode::Escape);
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeScene().name(), "upgradescreen");
    EXPECT_GT(screen->shipSpeed, 0.0f);
}

TEST_F(UpgradeShop, TheDepartureReachesTheBattleOnItsFortiethFrame) {
    Open([](game::PDOScript& start) { start.CURRENT_LEVEL = 0; });
    // Play pressed while the ship still flies in: the arrival finishes first.
    Click("PlayButton");
    EXPECT_TRUE(screen->arriving);
    EXPECT_FALSE(Shown("Canvas"));
    WaitForArrival();
    auto* thruster = screen->ThrusterGlow->GetComponent<engine::Light>();
    thruster->intensity = 0.0f;
    const float z = screen->Ship->transform()->localPosition.z;
    ASSERT_LT(z, 21.0f);

    int frames = 0, thrusterFull = 0;
    while (frames < 200) {
        engine.Frame(1.0 / 60.0);
        ++frames;
        // The screen's objects are gone once the battle has loaded.
        if (engine.activeScene().name() != "upgradescreen") break;
        if (!thrusterFull && thruster->intensity > 50000.0f) thrusterFull = frames;
    }
    EXPECT_EQ(engine.activeScene().name(), "gamescene");
    // From z just below 21 rather than 20 the ship still passes -100 on the same frame.
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(thrusterFull, 17);
}
