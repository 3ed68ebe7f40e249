// Every screen a player passes through, laid out in the phone windows the game meets (360 to 430 px wide,
// 9:16 to 9:21 tall) and in landscape desktop windows (whose game area is the portrait middle): nothing the
// screen shows is cut by the window's edge or comes closer to it than a margin (8 px on a 360 px wide
// screen, scaled with the width), and nothing lies partly over something else. Worked out headless from the
// laid-out rectangles, as drawn and not clipped to the screen: a label's is its block of text where its
// alignment puts it in its rectangle (a label may overflow its rectangle), a picture's is its rectangle. A
// backdrop or panel that runs across the whole width may touch the edges, what lies on it may not. A popup
// or overlay lies over the view by design, so it is checked on its own; a shade or backdrop over the whole
// screen is no element; the parts of one button belong together. A button's label stays inside its face,
// clear of the rounded ends.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/PlayerDevice.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include "game/main_game/PauseScript.hpp"
#include "game/main_game/TheGame.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/main_menu/MainMenuScript.hpp"
#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeController.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/scenes/UiKit.hpp"

#include "tests/support/Battle.hpp"
#include "tests/support/Headless.hpp"
#include "tests/support/TempDir.hpp"

using engine::GameObject;
using namespace testing_support;

namespace {

struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    Box Intersect(const Box& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    // Within a pixel: rounding of the layout is no overlap.
    bool Contains(const Box& o) const {
        return o.min.x >= min.x - 1.0f && o.min.y >= min.y - 1.0f && o.max.x <= max.x + 1.0f &&
               o.max.y <= max.y + 1.0f;
    }
    glm::vec2 Size() const { return max - min; }
};

struct Shown {
    GameObject* object = nullptr;
    std::string path;               // names from the canvas down, for the failure message
    Box box;                        // in screen pixels, not clipped to the screen
    GameObject* button = nullptr;   // the button it is part of, if any
    GameObject* overlay = nullptr;  // the popup or overlay it belongs to, if any
};

std::string PathOf(GameObject* object) {
    std::string path = object->name;
    for (engine::Transform* t = object->transform()->parent(); t; t = t->parent()) {
        path = t->gameObject()->name + "/" + path;
    }
    return path;
}

// The nearest object at or above `object` with a component of type T.
template <typename T>
GameObject* NearestWith(GameObject* object) {
    for (engine::Transform* t = object->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<T>()) return t->gameObject();
    }
    return nullptr;
}

// Where a label's block of text lies in its rectangle, in canvas pixels of the placement.
engine::RectTransform::Rect TextBlock(engine::Text& text, const engine::RectTransform::Rect& area) {
    glm::vec2 block = text.preferredSize();
    const int column = int(text.alignment) % 3, row = int(text.alignment) / 3;
    glm::vec2 at;
    at.x = column == 0 ? area.min.x : column == 1 ? area.center().x - block.x * 0.5f : area.max.x - block.x;
    at.y = row == 0 ? area.max.y - block.y : row == 1 ? area.center().y - block.y * 0.5f : area.min.y;
    return {at, at + block};
}

// Everything a screen shows on its screen-space canvases, in screen pixels.
std::vector<Shown> ShownElements(engine::Engine& engine) {
    const Box screen{{0.0f, 0.0f}, {float(engine.screenWidth()), float(engine.screenHeight())}};
    std::vector<Shown> shown;
    std::vector<Shown> shades;
    for (const engine::Canvas::Layer& layer : engine::Canvas::Gather(engine)) {
        if (layer.canvas->worldSpace()) continue;
        const float scale = layer.canvas->scaleFactor();
        for (const engine::Canvas::Element& element : layer.elements) {
            GameObject* object = element.object;
            engine::RectTransform::Rect rect = element.drawn.layout;
            bool draws = false;
            if (auto* text = object->GetComponent<engine::Text>()) {
                if (text->enabled() && !text->text.empty() && text->color.a > 0.01f) {
                    draws = true;
                    rect = TextBlock(*text, rect);
                }
            } else if (auto* image = object->GetComponent<engine::Image>()) {
                draws = image->enabled() && image->color.a > 0.01f;
            }
            if (!draws) continue;
            engine::RectTransform::Placement placed = element.drawn;
            placed.layout = rect;
            const engine::RectTransform::Rect drawn = placed.drawn();
            const Box box{drawn.min * scale, drawn.max * scale};
            // Wholly off the screen (a scroller's other entries) is not shown; partly off is cut.
            if (box.Empty() || box.Intersect(screen).Empty()) continue;
            Shown s{object, PathOf(object), box, NearestWith<engine::Button>(object), nullptr};
            const glm::vec2 size = box.Intersect(screen).Size();
            if (size.x >= 0.9f * screen.max.x && size.y >= 0.9f * screen.max.y) {
                shades.push_back(s);
            } else {
                shown.push_back(s);
            }
        }
    }
    // A shade over the whole screen makes its parent a popup or an overlay.
    for (Shown& s : shown) {
        for (const Shown& shade : shades) {
            GameObject* over = shade.object->transform()->parent()
                                   ? shade.object->transform()->parent()->gameObject()
                                   : shade.object;
            for (engine::Transform* t = s.object->transform(); t; t = t->parent()) {
                if (t->gameObject() == over) s.overlay = over;
            }
        }
    }
    return shown;
}

// Every pair of shown elements that lie partly over each other.
std::vector<std::string> Overlaps(engine::Engine& engine) {
    std::vector<Shown> shown = ShownElements(engine);
    std::vector<std::string> found;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown &a = shown[i], &b = shown[j];
            if (a.overlay != b.overlay) continue;
            if (a.button && a.button == b.button) continue;
            const Box both = a.box.Intersect(b.box);
            // Touching edges and a pixel of rounding are no overlap.
            if (both.Empty() || both.Size().x <= 1.0f || both.Size().y <= 1.0f) continue;
            if (a.box.Contains(b.box) || b.box.Contains(a.box)) continue;
            std::ostringstream line;
            line << a.path << " and " << b.path << " share " << both.Size().x << " x " << both.Size().y
                 << " px";
            found.push_back(line.str());
        }
    }
    return found;
}

// The margin every element keeps from the window's edges: 8 px on a 360 px wide screen, in proportion on
// any other.
float MarginOf(const engine::Engine& engine) { return 8.0f * float(engine.screenWidth()) / 360.0f; }

// Every shown element that reaches closer to the window's edge than the margin, or past it. A picture that
// is no button and spans the whole width (a band of shade, a panel running edge to edge) is exempt; what
// lies on it is not.
std::vector<std::string> TooNearTheEdge(engine::Engine& engine) {
    const float width = float(engine.screenWidth()), height = float(engine.screenHeight());
    const float margin = MarginOf(engine);
    // Half a pixel of rounding either way is no fault.
    const Box inside{glm::vec2(margin - 0.5f), glm::vec2(width, height) - margin + 0.5f};
    std::vector<std::string> found;
    for (const Shown& s : ShownElements(engine)) {
        const bool band = !s.button && !s.object->GetComponent<engine::Text>() && s.box.min.x <= 0.5f &&
                          s.box.max.x >= width - 0.5f;
        if (band) continue;
        if (s.box.min.x >= inside.min.x && s.box.min.y >= inside.min.y && s.box.max.x <= inside.max.x &&
            s.box.max.y <= inside.max.y)
            continue;
        std::ostringstream line;
        line << s.path << " spans x " << s.box.min.x << " to " << s.box.max.x << ", y " << s.box.min.y
             << " to " << s.box.max.y << " of a " << width << " x " << height << " screen with a " << margin
             << " px margin";
        found.push_back(line.str());
    }
    return found;
}

// Every button label wider than its face allows: a label must leave a quarter of the button's height
// clear at each end, where the face's rounded ends curve in.
std::vector<std::string> LabelsWiderThanTheirButtons(engine::Engine& engine) {
    const std::vector<Shown> shown = ShownElements(engine);
    std::vector<std::string> found;
    for (const Shown& label : shown) {
        if (!label.button || label.object == label.button || !label.object->GetComponent<engine::Text>())
            continue;
        auto face = std::find_if(shown.begin(), shown.end(),
                                 [&](const Shown& s) { return s.object == label.button; });
        if (face == shown.end()) continue;
        const float room = face->box.Size().x - 0.5f * face->box.Size().y;
        if (label.box.Size().x <= room + 1.0f) continue;
        std::ostringstream line;
        line << label.path << " is " << label.box.Size().x << " px wide, its button has room for " << room;
        found.push_back(line.str());
    }
    return found;
}

// Whether any part of the battle's HUD shows.
bool HudShows(engine::Engine& engine, const game::TheGame& game) {
    const std::vector<Shown> shown = ShownElements(engine);
    return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) {
        return std::any_of(game.HudCanvases.begin(), game.HudCanvases.end(), [&](const auto& canvas) {
            return canvas && NearestWith<engine::Canvas>(s.object) == canvas->gameObject();
        });
    });
}

// Whether any part of the first battle's lesson (the legend under the board, the hand) shows.
bool LessonShows(engine::Engine& engine) {
    const std::vector<Shown> shown = ShownElements(engine);
    return std::any_of(shown.begin(), shown.end(),
                       [](const Shown& s) { return s.path.find("GuideCanvas") != std::string::npos; });
}

struct WindowShape {
    const char* name;
    int width, height;
};
// The phones' shapes from the narrowest and tallest on, the size the game is drawn for, and two landscape
// desktop windows.
constexpr WindowShape kShapes[] = {{"360x800", 360, 800},     {"360x840", 360, 840}, {"390x844", 390, 844},
                                   {"412x915", 412, 915},     {"430x932", 430, 932}, {"540x960", 540, 960},
                                   {"1080x1920", 1080, 1920}, {"960x540", 960, 540}, {"1280x720", 1280, 720}};
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }

// A profile some way into the game, so the screens show their fuller states.
void SetProfile(game::PDOScript& profile) {
    profile.MONEY = 640;
    profile.CURRENT_WORLD = 1;
    profile.CURRENT_LEVEL = 4;
    profile.UNLOCKED_LEVELS = 5;
    profile.WEAPON_UPGRADE_LEVEL = 3;
    profile.SHIELD_UPGRADE_LEVEL = 1;
    profile.INCOME_UPGRADE_LEVEL = 5;
    profile.REPAIR_TILE_UPGRADE_LEVEL = 2;
    profile.UNLOCKED_WEAPONS = 3;
}

class ScreenLayout : public ::testing::TestWithParam<WindowShape> {
protected:
    void SetUp() override {
        engine.SetWindowSize(GetParam().width, GetParam().height);
        content::RegisterAll(engine);
    }

    // Opens a screen after the start-up prelude, with the profile set up, and lets it settle.
    void Open(const std::string& scene, double settleSeconds = 2.0) {
        ASSERT_TRUE(content::OpenFirstScene(engine, scene));
        SetProfile(*game::PDOScript::FindOrCreatePDO("the test")->GetComponent<game::PDOScript>());
        engine.RunFor(settleSeconds);
    }

    void ExpectLaidOut(const std::string& view) { ExpectLaidOut(engine, view); }
    static void ExpectLaidOut(engine::Engine& on, const std::string& view) {
        for (const std::string& overlap : Overlaps(on)) ADD_FAILURE() << view << ": " << overlap;
        for (const std::string& edge : TooNearTheEdge(on)) ADD_FAILURE() << view << ": " << edge;
        for (const std::string& label : LabelsWiderThanTheirButtons(on))
            ADD_FAILURE() << view << ": " << label;
    }

    engine::Engine engine{HeadlessOptions()};
};

}  // namespace

TEST_P(ScreenLayout, TheMainMenusViewsFitAndOverlapNowhere) {
    Open("mainmenu");
    auto* menu = GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
    ExpectLaidOut("main menu");
    menu->ShowStatistics();
    engine.RunFor(0.5);
    ExpectLaidOut("statistics");
    menu->CloseStatistics();
    menu->ShowWorldSelectionCanvas();
    engine.RunFor(0.5);
    ExpectLaidOut("world selection");
    // The profile has not beaten world 1's boss: world 2 shows locked, with its reason.
    menu->NextBoss();
    engine.RunFor(0.5);
    ExpectLaidOut("locked world");
}

TEST_P(ScreenLayout, TheMainMenusSaveWarningFitsUnderTheTagline) {
    // A save that cannot be written, with the longest kind of reason a browser gives.
    const testing_support::TempDir folder;
    const std::filesystem::path path = folder / "prefs.sqlite3";
    {
        engine::PrefsStore store(path);
        store.SetInt("Money", 1);
        ASSERT_TRUE(store.Save());
    }
    engine::EngineOptions options = HeadlessOptions();
    options.prefsPath = path;
    options.prefsReadOnly = true;
    options.prefsReadOnlyReason = "this browser keeps no storage for pages opened in a private window";
    engine::Engine menu(options);
    menu.SetWindowSize(GetParam().width, GetParam().height);
    content::RegisterAll(menu);
    ASSERT_TRUE(content::OpenFirstScene(menu, "mainmenu"));
    menu.RunFor(1.0);
    ASSERT_NE(GameObject::Find("SaveWarning"), nullptr);
    ExpectLaidOut(menu, "main menu with its save warning");
}

// FULL SCREEN as a browser tab on a phone shows it, and the statistics panel's line with the longest text
// it says: a desktop export's whole path under a long home folder.
TEST_P(ScreenLayout, TheMainMenusFullScreenButtonAndTheBackupLineFit) {
    struct TouchTab : engine::DesktopDevice {
        TouchTab() : DesktopDevice({}) {}
        bool CanEnterFullScreen() const override { return true; }
    };
    engine.SetDevice(std::make_shared<TouchTab>());
    Open("mainmenu");
    ASSERT_NE(GameObject::Find("FullScreenButton"), nullptr);
    ExpectLaidOut("main menu with FULL SCREEN");
    auto* menu = GameObject::Find("MainMenu")->GetComponent<game::MainMenuScript>();
    menu->ShowStatistics();
    menu->BackupStatus->text =
        "Exported to /home/a-rather-long-user-name/.local/share/Starboard/Starboard/"
        "starboard-profile-20270103-191000-2.sqlite3";
    menu->BackupStatus->gameObject()->SetActive(true);
    engine.RunFor(0.5);
    ExpectLaidOut("statistics with the backup line");
}

TEST_P(ScreenLayout, TheLevelSelectionFitsAndOverlapsNowhere) {
    engine::PlayerPrefs::SetInt("CurrentWorld", 1);
    engine::PlayerPrefs::SetInt("CurrentLevel", 3);
    engine::PlayerPrefs::SetInt("UnlockedLevels", 5);
    Open("levelselectionworld1", 3.0);
    ExpectLaidOut("level selection");
}

TEST_P(ScreenLayout, TheUpgradeScreensFourViewsFitAndOverlapNowhere) {
    Open("upgradescreen", 2.5);
    auto* screen = GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
    ExpectLaidOut("upgrade screen, ship");
    // The laser's next level (900) is out of reach: the refusal says what is missing beside the price.
    screen->laserUpgradeController->TryBuy();
    engine.RunFrames(2);
    ASSERT_TRUE(GameObject::Find("ShortfallText"));
    ExpectLaidOut("upgrade screen, a refused BUY");
    const std::pair<const char*, void (game::UpgradeScreen::*)()> views[] = {
        {"upgrade screen, tiles", &game::UpgradeScreen::ShowGridUpgrades},
        {"upgrade screen, slot 1", &game::UpgradeScreen::ShowSlot1},
        {"upgrade screen, slot 2", &game::UpgradeScreen::ShowSlot2},
    };
    for (const auto& [view, show] : views) {
        (screen->*show)();
        engine.RunFor(1.5);
        ExpectLaidOut(view);
    }
}

TEST_P(ScreenLayout, TheBattlesHudAndLegendFitAndOverlapNowhere) {
    engine::Engine battle(BattleOptions(BattleLaunch(1)));
    battle.SetWindowSize(GetParam().width, GetParam().height);
    ASSERT_TRUE(OpenBattle(battle));
    ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
    // A new profile's first battle: the legend under the board shows.
    ASSERT_NE(GameObject::Find("TileLegend"), nullptr);
    ExpectLaidOut(battle, "battle");
}

TEST_P(ScreenLayout, TheBattlesPanelsFitOverlapNowhereAndHideTheHud) {
    auto open = [&](engine::Engine& battle) {
        battle.SetWindowSize(GetParam().width, GetParam().height);
        ASSERT_TRUE(OpenBattle(battle));
        ASSERT_TRUE(RunUntil(battle, BoardReady, 10.0));
    };
    {
        engine::Engine battle(BattleOptions(BattleLaunch(1)));
        ASSERT_NO_FATAL_FAILURE(open(battle));
        game::TheGame& game = *Battle();
        auto* pause = GameObject::Find("Pause")->GetComponent<game::PauseScript>();
        pause->Pause();
        battle.RunFrames(2);
        ExpectLaidOut(battle, "pause");
        EXPECT_FALSE(HudShows(battle, game)) << "pause";
        EXPECT_FALSE(LessonShows(battle)) << "the lesson under the pause panel";
        pause->Resume();
        battle.RunFrames(2);
        EXPECT_TRUE(HudShows(battle, game)) << "resumed";
        EXPECT_TRUE(LessonShows(battle)) << "the lesson, resumed";

        // With the advertisement on offer, the screen shows all it can.
        game.Died();
        ASSERT_TRUE(RunUntil(
            battle, [&] { return testing_support::Shown(game.GameOverCanvas); }, 10.0));
        battle.RunFrames(2);
        ExpectLaidOut(battle, "game over");
        EXPECT_FALSE(HudShows(battle, game)) << "game over";
        EXPECT_FALSE(LessonShows(battle)) << "the lesson under the game-over screen";
        game.Rebirth();
        battle.RunFrames(2);
        EXPECT_TRUE(HudShows(battle, game)) << "rebirth";
    }
    // The longest message: a boss's clan named, and an income bonus.
    engine::Engine battle(BattleOptions(BattleLaunch(10)));
    ASSERT_NO_FATAL_FAILURE(open(battle));
    game::TheGame& game = *Battle();
    game.playerData->INCOME_UPGRADE_LEVEL = 5;
    game.WonRound();
    auto* win = game.WinCanvas->GetComponent<game::WinScript>();
    ASSERT_TRUE(RunUntil(
        battle, [&] { return win->MessageTyped(); }, 20.0));
    ASSERT_NE(win->winString.find("Boss"), std::string::npos);
    ExpectLaidOut(battle, "win popup");
    EXPECT_FALSE(HudShows(battle, game)) << "win popup";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const auto& test) { return std::string(test.param.name); });

// The check itself: laid out over a whole landscape screen (as the menu was before it had a game area),
// the play button comes up over the tagline, and the check says so.
TEST(ScreenLayoutCheck, FindsThePlayButtonOverTheTaglineWhenTheMenuFillsALandscapeScreen) {
    engine::Engine engine(HeadlessOptions());
    engine.SetScreenSize(960, 540);
    content::RegisterAll(engine);
    ASSERT_TRUE(content::OpenFirstScene(engine, "mainmenu"));
    engine.RunFor(1.0);
    const std::vector<std::string> overlaps = Overlaps(engine);
    EXPECT_TRUE(std::any_of(overlaps.begin(), overlaps.end(), [](const std::string& overlap) {
        return overlap.find("Tagline") != std::string::npos &&
               overlap.find("PlayButton") != std::string::npos;
    })) << ::testing::PrintToString(overlaps);
}

// The label check itself: a button whose label runs past its face is found.
TEST(ScreenLayoutCheck, FindsALabelWiderThanItsButton) {
    engine::Engine engine(HeadlessOptions());
    engine.SetWindowSize(540, 960);
    engine.RegisterScene("buttons", [] {
        GameObject* canvas = content::ui::MakeCanvas("Canvas");
        content::ui::MakeButton(canvas, "Fits", {{0.5f, 0.5f}, {0.0f, 200.0f}, {600.0f, 120.0f}}, "RETRY",
                                content::ui::ButtonStyle::Secondary, [] {});
        content::ui::MakeButton(canvas, "TooLong", {{0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 120.0f}},
                                "WATCH THE WHOLE AD & CONTINUE", content::ui::ButtonStyle::Primary, [] {});
    });
    ASSERT_TRUE(engine.LoadSceneNow("buttons"));
    engine.RunFrames(2);
    const std::vector<std::string> found = LabelsWiderThanTheirButtons(engine);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("TooLong"), std::string::npos) << found[0];
}

// The edge check itself: on a phone, a button hanging past the side and a label a few pixels from it are
// found; a band of shade across the whole width is not, though the label on it is.
TEST(ScreenLayoutCheck, FindsWhatComesTooNearTheEdgeButNotABandAcrossIt) {
    engine::Engine engine(HeadlessOptions());
    engine.SetWindowSize(360, 800);
    engine.RegisterScene("edges", [] {
        GameObject* canvas = content::ui::MakeCanvas("Canvas");
        content::ui::MakeButton(canvas, "Inside", {{0.5f, 0.5f}, {0.0f, 300.0f}, {600.0f, 120.0f}}, "OK",
                                content::ui::ButtonStyle::Secondary, [] {});
        content::ui::MakeButton(canvas, "PastTheSide", {{1.0f, 0.5f}, {-100.0f, 0.0f}, {300.0f, 120.0f}},
                                "GO", content::ui::ButtonStyle::Primary, [] {});
        engine::Image* band = content::ui::MakeImage(
            canvas, "Band", {{0.5f, 0.0f}, {0.0f, 200.0f}, {1400.0f, 160.0f}}, content::ui::palette::kPanel);
        // The canvas is 966 px wide: the label lies some 7 screen px from the left edge.
        content::ui::MakeText(band->gameObject(), "NearTheSide",
                              {{0.5f, 0.5f}, {-453.0f, 0.0f}, {40.0f, 40.0f}}, "A", 40,
                              content::ui::palette::kText);
    });
    ASSERT_TRUE(engine.LoadSceneNow("edges"));
    engine.RunFrames(2);
    const std::vector<std::string> found = TooNearTheEdge(engine);
    auto reported = [&](const std::string& name) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& line) { return line.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(reported("Canvas/PastTheSide ")) << ::testing::PrintToString(found);
    EXPECT_TRUE(reported("Band/NearTheSide")) << ::testing::PrintToString(found);
    EXPECT_FALSE(reported("Inside")) << ::testing::PrintToString(found);
    EXPECT_FALSE(reported("Canvas/Band ")) << ::testing::PrintToString(found);
}
