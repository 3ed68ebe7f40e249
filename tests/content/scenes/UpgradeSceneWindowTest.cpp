// The upgrade screen in a real window on a virtual display, at the phone sizes: each of its four views
// and the weapon info popup beside both slots are drawn, the popup with its text where the camera sees it.
// One test per phone size and group of views, so they run side by side. The pictures stay in the test's
// temporary folder, or in $STARBOARD_SHOTS when that is set.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"

#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"
#include "game/upgrade_screen/WeaponInfoPopup.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"

#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"
#include "tests/support/TempDir.hpp"

using namespace testing_support;

namespace {

// Where the tour stops: at `frame`, once the view shown has settled, it takes a picture named `name`
// (none when null), then goes on to the view `next` (or closes the window when there is none).
struct Stop {
    int frame;
    const char* name;
    void (game::UpgradeScreen::*next)();
};

// The views in groups, each a test of its own that opens the screen and goes on from the ship's arrival
// (about 110 frames). A slot view takes 220 frames to settle, its popup's text included.
struct Group {
    const char* name;
    std::vector<Stop> stops;
    bool popup;  // its pictures show the weapon info popup
};

const Group kGroups[] = {
    {"ShipAndTiles", {{110, "ship", &game::UpgradeScreen::ShowGridUpgrades}, {200, "tiles", nullptr}}, false},
    {"Slot1", {{110, nullptr, &game::UpgradeScreen::ShowSlot1}, {330, "slot1", nullptr}}, true},
    {"Slot2", {{110, nullptr, &game::UpgradeScreen::ShowSlot2}, {330, "slot2", nullptr}}, true},
};

const glm::ivec2 kPhoneSizes[] = {{540, 960}, {1080, 1920}};

// One test: a group of views at a phone size, named "Slot1_1080x1920".
struct Case {
    const Group* group;
    glm::ivec2 size;
    std::string name() const {
        return std::string(group->name) + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
    }
};

std::vector<Case> EveryCase() {
    std::vector<Case> cases;
    for (const Group& group : kGroups) {
        for (glm::ivec2 size : kPhoneSizes) cases.push_back({&group, size});
    }
    return cases;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name(); }

// Walks the screen through a group's stops, then closes the window. For each picture it notes where the
// popup's centre is on screen.
class Tour : public engine::FrameService {
public:
    struct Shot {
        std::filesystem::path path;
        std::optional<glm::vec2> popupCentre;
    };

    const std::vector<Stop>* stops = nullptr;
    engine::GameWindow* window = nullptr;
    std::filesystem::path folder;
    std::string size;
    std::vector<Shot> shots;
    std::string error;

    void EndFrame(engine::Engine& engine) override {
        const int frame = int(engine.frameCount());
        for (const Stop& stop : *stops) {
            if (frame != stop.frame) continue;
            auto* screen = engine::GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
            if (stop.name) {
                Shot shot{folder / ("upgrade-" + std::string(stop.name) + "-" + size + ".png"), std::nullopt};
                if (!window->SaveScreenshot(shot.path, &error)) return;
                if (screen->weaponInfoPopup && screen->mainCam) {
                    shot.popupCentre =
                        screen->mainCam->WorldToScreenPoint(screen->weaponInfoPopup->transform()->position());
                }
                shots.push_back(shot);
            }
            if (stop.next) {
                (screen->*stop.next)();
            } else {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
    }
};

// The brightest luminance in a box around a point.
float Brightest(const Picture& picture, glm::vec2 centre, float half) {
    float best = 0.0f;
    for (float y = centre.y - half; y <= centre.y + half; y += 2.0f) {
        for (float x = centre.x - half; x <= centre.x + half; x += 2.0f) {
            if (x < 0 || y < 0 || x >= float(picture.width) || y >= float(picture.height)) continue;
            best = std::max(best, Luminance(picture.At({x, y})));
        }
    }
    return best;
}

class UpgradeSceneWindow : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(UpgradeSceneWindow, TheViewsAndThePopupAreDrawn) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    const Group* group = GetParam().group;
    const glm::ivec2 size = GetParam().size;
    const TempDir folder;
    const char* wanted = std::getenv("STARBOARD_SHOTS");

    engine::EngineOptions options;
    options.seed = 3;
    options.analytics = false;
    options.mute = true;
    engine::Engine engine(options);
    content::RegisterAll(engine);
    engine::WindowOptions windowOptions;
    windowOptions.width = size.x;
    windowOptions.height = size.y;
    windowOptions.fps = 0;
    windowOptions.fixedStep = true;
    windowOptions.frames = 1000;  // a bound, should the tour stall
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(engine, windowOptions, &error);
    ASSERT_NE(window, nullptr) << error;
    auto tour = std::make_shared<Tour>();
    tour->stops = &group->stops;
    tour->window = window.get();
    tour->folder = wanted ? std::filesystem::path(wanted) : folder.path();
    tour->size = std::to_string(size.x) + "x" + std::to_string(size.y);
    engine.AddFrameService(tour);
    ASSERT_TRUE(content::OpenFirstScene(engine, "upgradescreen"));
    // A player some way into the game, so every kind of row, button and LED has something to show.
    auto* profile = game::PDOScript::FindOrCreatePDO("the test")->GetComponent<game::PDOScript>();
    profile->MONEY = 640;
    profile->CURRENT_LEVEL = 4;
    profile->UNLOCKED_LEVELS = 5;
    profile->WEAPON_UPGRADE_LEVEL = 3;
    profile->SHIELD_UPGRADE_LEVEL = 1;
    profile->INCOME_UPGRADE_LEVEL = 5;
    profile->REPAIR_TILE_UPGRADE_LEVEL = 2;
    profile->UNLOCKED_WEAPONS = 3;
    profile->SLOT_1 = 0;
    profile->SLOT_2 = 1;
    profile->SLOT_1_TARGET = 1;
    profile->SLOT_2_TARGET = 2;

    EXPECT_EQ(window->Run(), 0);
    window.reset();
    const auto pictures = size_t(std::count_if(group->stops.begin(), group->stops.end(),
                                               [](const Stop& stop) { return stop.name != nullptr; }));
    ASSERT_EQ(tour->shots.size(), pictures) << tour->error;
    for (const Tour::Shot& shot : tour->shots) {
        SCOPED_TRACE(shot.path.string());
        Picture picture;
        ASSERT_TRUE(picture.Load(shot.path));
        EXPECT_EQ(picture.width, size.x);
        EXPECT_GT(DistinctPixels(picture), 1000);
        if (!group->popup) continue;
        // The popup's centre is on screen, in its upper part, and its white text shows around it.
        ASSERT_TRUE(shot.popupCentre);
        const glm::vec2 centre = *shot.popupCentre;
        EXPECT_GT(centre.x, 0.2f * float(size.x));
        EXPECT_LT(centre.x, 0.8f * float(size.x));
        EXPECT_GT(centre.y, 0.6f * float(size.y));
        EXPECT_LT(centre.y, 0.95f * float(size.y));
        EXPECT_GT(Brightest(picture, centre, 0.15f * float(size.x)), 200.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, UpgradeSceneWindow, ::testing::ValuesIn(EveryCase()),
                         [](const auto& test) { return test.param.name(); });
