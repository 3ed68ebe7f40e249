// The upgrade screen in a real window on a virtual display, at the phone sizes: each of its four views
// and the weapon info popup beside both slots are drawn, the popup with its text where the camera sees it.
// The pictures stay in the test's temporary folder, or in $STARBOARD_SHOTS when that is set.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/GameWindow.hpp"
#include "engine/render/Camera.hpp"
#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"
#include "game/upgrade_screen/WeaponInfoPopup.hpp"
#include "tests/support/GameRun.hpp"
#include "tests/support/OnDisplay.hpp"

using namespace testing_support;

namespace {

std::filesystem::path ShotFolder() {
    const char* wanted = std::getenv("STARBOARD_SHOTS");
    return wanted ? std::filesystem::path(wanted) : std::filesystem::path(testing::TempDir());
}

// Walks the screen through its views, taking a picture of each once it has settled, then closes the
// window. For the slot views it notes where the popup's centre is on screen.
class Tour : public engine::FrameService {
public:
    struct Stop {
        int frame;
        const char* name;
        void (game::UpgradeScreen::*next)();  // the view to go to after the picture
    };
    static constexpr Stop kStops[] = {{110, "ship", &game::UpgradeScreen::ShowGridUpgrades},
                                      {200, "tiles", &game::UpgradeScreen::ShowSlot1},
                                      {420, "slot1", &game::UpgradeScreen::ShowSlot2},
                                      {640, "slot2", nullptr}};

    engine::GameWindow* window = nullptr;
    std::string size;
    std::vector<std::filesystem::path> pictures;
    std::vector<glm::vec2> popupCentres;
    std::string error;

    void EndFrame(engine::Engine& engine) override {
        const int frame = int(engine.frameCount());
        for (const Stop& stop : kStops) {
            if (frame != stop.frame) continue;
            auto* screen = engine::GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
            std::filesystem::path path =
                ShotFolder() / ("upgrade-" + std::string(stop.name) + "-" + size + ".png");
            if (!window->SaveScreenshot(path, &error)) return;
            pictures.push_back(path);
            if (screen->weaponInfoPopup && screen->mainCam) {
                popupCentres.emplace_back(
                    screen->mainCam->WorldToScreenPoint(screen->weaponInfoPopup->transform()->position()));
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

}  // namespace

TEST(UpgradeSceneWindow, EveryViewAndThePopupAreDrawnAtBothPhoneSizes) {
    if (!OnDisplay()) {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_TRUE(PassedOnDisplay(RunCurrentTestOnDisplay()));
        return;
    }
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(name);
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
        tour->window = window.get();
        tour->size = name;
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
        ASSERT_EQ(tour->pictures.size(), 4u) << tour->error;
        for (size_t i = 0; i < tour->pictures.size(); ++i) {
            SCOPED_TRACE(tour->pictures[i].string());
            Picture picture;
            ASSERT_TRUE(picture.Load(tour->pictures[i]));
            EXPECT_EQ(picture.width, size.x);
            EXPECT_GT(DistinctPixels(picture), 1000);
            if (i < 2) continue;
            // The popup's centre is on screen, in its upper part, and its white text shows around it.
            const glm::vec2 centre = tour->popupCentres[i];
            EXPECT_GT(centre.x, 0.2f * float(size.x));
            EXPECT_LT(centre.x, 0.8f * float(size.x));
            EXPECT_GT(centre.y, 0.6f * float(size.y));
            EXPECT_LT(centre.y, 0.95f * float(size.y));
            EXPECT_GT(Brightest(picture, centre, 0.15f * float(size.x)), 200.0f);
        }
    }
}
