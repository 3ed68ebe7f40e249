// The three typed texts of the game (the level selection's card, the win message, the weapon info card):
// their pace is game time, whatever the frame rate, and a tap on a text still typing shows it whole.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Typewriter.hpp"
#include "game/level_selection/LevelSelectionScript.hpp"
#include "game/main_game/WinScript.hpp"
#include "game/upgrade_screen/WeaponInfoPopup.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/scenes/UiKit.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

constexpr char kMessage[] =
    "You successfully defeated the blunderers!\n\n$50 reward has been added to your account!";

// A typed text as a test drives it: what starts a new text (between frames), how long it is, whether
// each of its characters also draws a flicker, whether it is whole, and where a tap on it lands.
struct TypedText {
    std::function<void()> start;
    int length = 0;
    bool flickers = true;
    std::function<bool()> whole;
    std::function<glm::vec2()> tapPoint;
};

glm::vec2 CentreOnScreen(GameObject* object) {
    const auto corners = engine::RectTransform::Of(object)->worldCorners();
    const engine::Canvas* canvas = engine::RectTransform::Of(object)->canvas();
    if (canvas && canvas->worldSpace()) {
        const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(centre));
    }
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// The win popup's message on a canvas of its own.
TypedText WinMessage(engine::Engine& engine, double dt) {
    GameObject* canvas = content::ui::MakeCanvas("WinCanvas");
    engine::Text* label = content::ui::MakeText(
        canvas, "WinText", {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 600.0f}}, "", 40, glm::vec4(1.0f));
    auto* win = canvas->AddComponent<game::WinScript>();
    win->WinText = label;
    engine.RunFrames(2, dt);
    return {[win] { win->UpdateWinText(kMessage); }, int(sizeof(kMessage) - 1), true,
            [win, label] { return label->text == win->winString; },
            [label] { return CentreOnScreen(label->gameObject()); }};
}

// The level selection of world 1 as the game opens it, with its first text written out.
TypedText LevelCard(engine::Engine& engine, double dt) {
    content::RegisterAll(engine);
    engine::PlayerPrefs::SetInt("UnlockedLevels", 3);
    engine::PlayerPrefs::SetInt("CurrentLevel", 2);
    EXPECT_TRUE(content::OpenFirstScene(engine, "levelselectionworld1"));
    engine.RunFor(12.0, dt);
    // The dust around the camera draws from the same source: stilled, so only the text draws.
    GameObject::Find("Dust")->SetActive(false);
    auto* screen = GameObject::Find("LevelSelection")->GetComponent<game::LevelSelectionScript>();
    const game::CurrentLevelInfo& info = screen->currentLevelInfo;
    auto* header = GameObject::Find("LevelInfoHeaderText")->GetComponent<engine::Text>();
    auto* list = GameObject::Find("LevelInfoText")->GetComponent<engine::Text>();
    return {
        [screen] { screen->UpdateLevelInfo(); }, int(info.levelText.size() + info.enemiesText.size()), true,
        [&info, header, list] { return header->text == info.levelText && list->text == info.enemiesText; },
        [list] { return CentreOnScreen(list->gameObject()); }};
}

// The weapon info popup, open beside slot 1, in front of a camera.
TypedText WeaponCard(engine::Engine& engine, double dt) {
    content::RegisterAll(engine);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>()->isMain = true;
    GameObject* object = engine::Instantiate(*engine::Resources::Load("UpgradeScreen/WeaponInfoPopup"));
    auto* popup = object->GetComponent<game::WeaponInfoPopup>();
    engine.RunFrames(1, dt);
    camera->transform()->SetPosition(popup->slot1Position - glm::vec3(0.0f, 0.0f, 8.0f));
    popup->ShowPopup(1, game::WeaponType::MISSILE);
    engine.RunFor(3.0, dt);
    EXPECT_TRUE(popup->largeEnough);
    return {[popup] { popup->UpdateText(game::WeaponType::ORANGE_BEAM); },
            int(game::WeaponInfoPopup::getInfoText(game::WeaponType::ORANGE_BEAM).size()), false,
            [popup] { return popup->infoText->text == popup->textStr; },
            [popup] { return CentreOnScreen(popup->infoText->gameObject()); }};
}

struct Owner {
    const char* name;
    TypedText (*build)(engine::Engine&, double dt);
};
constexpr Owner kOwners[] = {
    {"win message", WinMessage}, {"level card", LevelCard}, {"weapon card", WeaponCard}};

}  // namespace

TEST(Typewriter, ATextTakesTheSumOfItsWaitsAtAnyFrameRate) {
    for (const Owner& owner : kOwners) {
        for (const double fps : {30.0, 120.0}) {
            SCOPED_TRACE(std::string(owner.name) + " at " + std::to_string(int(fps)) + " Hz");
            const double dt = 1.0 / fps;
            engine::Engine engine{testing_support::HeadlessOptions()};
            const TypedText text = owner.build(engine, dt);

            // The same draws the text will make, from the same state: a wait per character (and its
            // flicker).
            engine::RandomSource replay = engine.random();
            double waits = 0.0;
            for (int i = 0; i < text.length; ++i) {
                waits += double(replay.Range(game::Typewriter::kWaitMin, game::Typewriter::kWaitMax));
                if (text.flickers) replay.Range(0.8f, 0.99f);
            }
            const double startedAt = engine.time();
            text.start();
            ASSERT_FALSE(text.whole());
            for (int frame = 0; frame < int(20.0 * fps) && !text.whole(); ++frame) engine.Frame(dt);
            ASSERT_TRUE(text.whole());
            const double took = engine.time() - startedAt;
            EXPECT_GE(took, waits - 1e-4);
            EXPECT_LT(took, waits + dt + 1e-4) << "sum of the waits " << waits;
        }
    }
}

TEST(Typewriter, ATapOnATextStillTypingShowsItWhole) {
    for (const Owner& owner : kOwners) {
        for (const bool finger : {false, true}) {
            SCOPED_TRACE(std::string(owner.name) + (finger ? ", a finger" : ", the mouse"));
            const double dt = 1.0 / 60.0;
            engine::Engine engine{testing_support::HeadlessOptions()};
            const TypedText text = owner.build(engine, dt);
            auto press = [&](const glm::vec2& at) {
                if (finger) {
                    engine.input().Tap(0, at);
                } else {
                    engine.input().Click(at);
                }
                engine.RunFrames(1, dt);
            };
            text.start();
            engine.RunFrames(3, dt);
            ASSERT_FALSE(text.whole());

            // A press away from the text leaves it typing; one on it shows the rest in the frame of the
            // press.
            press(text.tapPoint() + glm::vec2(0.0f, float(engine.screenHeight())));
            EXPECT_FALSE(text.whole());
            engine.RunFrames(1, dt);
            press(text.tapPoint());
            EXPECT_TRUE(text.whole());
        }
    }
}
