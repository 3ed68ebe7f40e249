/*
 * Drives buttons with simulated mouse and finger input and counts how often their handlers run.
 * The fixture lays out one button on a canvas, and tests queue input, run frames so the engine
 * handles it, then compare the counts. Covered are the hit area, the rule that press and release
 * must both land on the button, which of several overlapping targets wins, and handlers that
 * destroy their own button. Looks are checked through the quads collected for drawing, and the
 * last test clicks a button in the world through a camera.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDraw.hpp"

#include "tests/engine/ui/UiFixture.hpp"

using engine::Button;
using engine::GameObject;
using engine::Image;

namespace {

// A canvas with one 200 x 100 button in the middle: window pixels 220..320 x 455..505 at 540 x 960.
class ButtonTest : public ui_test::UiTest {
protected:
    ButtonTest() {
        canvas = MakeCanvas();
        // A canvas unit is half a window pixel here, so 200 x 100 units cover 100 x 50 pixels
        // around (270, 480).
        buttonObject = MakeRect("Play", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        // The handler counts into the fixture's own member, so a test can set clicks back to 0
        // between cases.
        button->onClick = [this] { ++clicks; };
        engine.Frame(1.0 / 60);
    }

    void ClickAt(glm::vec2 p) {
        engine.input().Click(p);
        // Frames have to run before the count is read, because a click lands on release and only
        // while the engine handles a frame.
        engine.RunFrames(2);
    }
    void TapAt(glm::vec2 p, int finger = 0) {
        engine.input().Tap(finger, p);
        engine.RunFrames(2);
    }

    static constexpr glm::vec2 kInside{270, 480};
    engine::Canvas* canvas = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ButtonTest, TakesAClickOrATapInsideItsRectangleOnly) {
    struct Case {
        const char* what;
        bool touch;
        glm::vec2 point;
        int clicks;
    };
    // y grows upwards: 507 lies above the top edge at 505, and 450 below the bottom edge at 455.
    // The points near an edge are one or two pixels from it, so a small error in layout or scale
    // shows up.
    const Case cases[] = {
        {"mouse in the middle", false, kInside, 1},
        {"mouse just inside the corner", false, {221, 456}, 1},
        {"mouse just left of it", false, {218, 480}, 0},
        {"mouse just above it", false, {270, 507}, 0},
        {"finger in the middle", true, kInside, 1},
        {"finger just inside the right edge", true, {319, 480}, 1},
        {"finger below it", true, {270, 450}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        // Finger 4 is used so that touches are not tested with the first finger's number alone.
        c.touch ? TapAt(c.point, 4) : ClickAt(c.point);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, ClickLandsOnReleaseAndOnlyIfThePressStartedAndEndedOnIt) {
    engine.input().MouseButtonDown(0, kInside);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->isPressed());
    engine.input().MouseButtonUp(0, kInside);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    // Dragged off before letting go: no click.
    engine.input().MouseButtonDown(0, kInside);
    engine.Frame(1.0 / 60);
    engine.input().MouseButtonUp(0, {10, 10});
    engine.Frame(1.0 / 60);
    // Pressed elsewhere and released on it: no click either.
    engine.input().MouseButtonDown(0, {10, 10});
    engine.Frame(1.0 / 60);
    engine.input().MouseButtonUp(0, kInside);
    engine.Frame(1.0 / 60);
    // Still the one click from the start of the test, so neither half of a press counts by itself.
    EXPECT_EQ(clicks, 1);

    // A mouse click and a finger ending on it in the same frame are one click.
    engine.input().MouseButtonDown(0, kInside);
    engine.input().TouchDown(1, kInside);
    engine.Frame(1.0 / 60);
    engine.input().MouseButtonUp(0, kInside);
    engine.input().TouchUp(1, kInside);
    engine.Frame(1.0 / 60);
    // From 1 to 2, not 3: both pointers were pressed on the button and both were released in the
    // same frame.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, HiddenOrDisabledButtonsTakeNoClick) {
    // The holder puts a parent between canvas and button, so that an inactive parent can be tried
    // with the canvas itself still active.
    auto* holder = GameObject::Create("Holder", canvas->transform());
    buttonObject->transform()->SetParent(holder->transform(), false);
    struct Case {
        const char* what;
        std::function<void(bool)> hide;
    };
    const Case cases[] = {
        {"object inactive", [&](bool h) { buttonObject->SetActive(!h); }},
        {"parent inactive", [&](bool h) { holder->SetActive(!h); }},
        {"canvas disabled", [&](bool h) { canvas->SetEnabled(!h); }},
        {"canvas object inactive", [&](bool h) { canvas->gameObject()->SetActive(!h); }},
        {"button disabled", [&](bool h) { button->SetEnabled(!h); }},
        {"not interactable", [&](bool h) { button->interactable = !h; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        c.hide(true);
        ClickAt(kInside);
        TapAt(kInside);
        EXPECT_EQ(clicks, 0);
        // Undoing the change and clicking the same point shows that the zero above came from the
        // hiding and not from a missed button. It also leaves the button usable for the next case.
        c.hide(false);
        ClickAt(kInside);
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonTest, TheTopmostTargetUnderThePointerTakesIt) {
    struct Case {
        const char* what;
        std::function<void()> build;
        int clicks;
    };
    // The cover is centred on the button and larger than it, so it lies over kInside. Being
    // created after the button makes it the later sibling, which is on top when both share a
    // canvas.
    auto cover = [&](engine::Transform* parent) {
        return MakeRect("Popup", parent, {0.5f, 0.5f}, {0, 0}, {600, 600})->AddComponent<Image>();
    };
    const Case cases[] = {
        {"a popup image over it blocks", [&] { cover(canvas->transform()); }, 0},
        {"an image that is no raycast target lets it through",
         [&] { cover(canvas->transform())->raycastTarget = false; }, 1},
        {"a disabled image lets it through", [&] { cover(canvas->transform())->SetEnabled(false); }, 1},
        {"an image under it (earlier sibling) does not block",
         [&] {
             cover(canvas->transform());
             // Back under the canvas as its last child, over the image.
             buttonObject->transform()->SetParent(nullptr, false);
             // Leaving the canvas and coming back moves the button to the end of the child list.
             // Without this the cover would still be the later sibling and would block the click.
             buttonObject->transform()->SetParent(canvas->transform(), false);
         },
         1},
        {"a popup on a canvas sorted above blocks even when made first",
         [&] {
             auto* over = MakeCanvas("Over", 3);
             cover(over->transform());
             canvas->sortingOrder = 1;
         },
         0},
        {"a popup on a canvas sorted below does not block",
         [&] { cover(MakeCanvas("Under", -3)->transform()); }, 1},
        {"a label or icon inside the button passes the click to it",
         [&] {
             // The label is made a raycast target on purpose, and the icon sits two levels below
             // the button. The hit has to be passed up through the label until it meets an object
             // with a Button.
             auto* label = MakeRect("Label", buttonObject->transform(), {0.5f, 0.5f}, {0, 0}, {180, 80});
             label->AddComponent<engine::Text>()->raycastTarget = true;
             MakeRect("Icon", label->transform(), {0.5f, 0.5f}, {0, 0}, {50, 50})->AddComponent<Image>();
         },
         1},
        {"a non-interactable button over it swallows the click",
         [&] { cover(canvas->transform())->gameObject()->AddComponent<Button>()->interactable = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps covers from earlier cases out. It has to exist before
        // MakeCanvas, since objects are created without naming an engine and must end up in the
        // one that receives the click.
        engine::Engine fresh(ui_test::Options());
        fresh.SetScreenSize(540, 960);
        canvas = MakeCanvas();
        buttonObject = MakeRect("Play", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
        buttonObject->AddComponent<Image>();
        int count = 0;
        buttonObject->AddComponent<Button>()->onClick = [&] { ++count; };
        // Runs after canvas and buttonObject have been pointed at this case's objects, because the
        // build functions read those members when called, not when the table was made.
        c.build();
        fresh.input().Click(kInside);
        fresh.RunFrames(3);
        EXPECT_EQ(count, c.clicks);
    }
}

TEST_F(ButtonTest, HandlersMayDestroyHideOrLeaveTheButtonsScene) {
    engine.RegisterScene("Next", [] { GameObject::Create("NextThing"); });
    struct Case {
        const char* what;
        std::function<void()> handler;
    };
    const Case cases[] = {
        {"destroy the button's object", [&] { engine::Object::Destroy(buttonObject); }},
        {"destroy it at once", [&] { engine::Object::DestroyImmediate(buttonObject); }},
        {"destroy the whole canvas at once", [&] { engine::Object::DestroyImmediate(canvas->gameObject()); }},
        {"hide the canvas", [&] { canvas->gameObject()->SetActive(false); }},
        {"load another scene", [&] { engine.RequestScene("Next"); }},
        {"load it at once", [&] { engine.LoadSceneNow("Next"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading a scene clears away the canvas left by the previous case, or by the constructor
        // in the first one, so only the button built below can take the click.
        engine.LoadSceneNow("Next");
        canvas = MakeCanvas();
        buttonObject = MakeRect("Play", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
        buttonObject->AddComponent<Image>();
        auto* b = buttonObject->AddComponent<Button>();
        std::vector<std::string> ran;
        b->onClick = [&] {
            ran.push_back("first");
            // This may destroy the button while its click is still being delivered. The second
            // listener is expected to run all the same, so delivery must not depend on the button
            // staying alive.
            c.handler();
        };
        b->AddListener([&] { ran.push_back("second"); });
        // A Ref tests false once its object is destroyed, whereas the plain pointer b must not be
        // used after the click.
        engine::Ref<Button> ref(b);
        ClickAt(kInside);
        // Gives a scene load that was only requested, or a destroy that is carried out later, time
        // to take effect.
        engine.RunFrames(2);
        // Both listeners ran, once, and the button is gone or hidden afterwards.
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
        ClickAt(kInside);
        // A second click at the same point must reach neither listener, so the list keeps its two
        // entries.
        EXPECT_EQ(ran.size(), 2u);
        // The two outcomes differ by case: after a destroy or a scene load the Ref is empty, after
        // hiding the canvas the button still exists but is inactive.
        EXPECT_TRUE(!ref || !ref->isActiveAndEnabled());
    }
}

TEST_F(ButtonTest, ListenersAddedInAHandlerRunFromTheNextClick) {
    std::vector<std::string> ran;
    button->RemoveAllListeners();
    button->onClick = [&] {
        ran.push_back("onClick");
        // Every click adds one more listener. The second click runs the one added by the first,
        // while the one it adds itself has to wait, hence a single "added" at the end.
        button->AddListener([&] { ran.push_back("added"); });
    };
    ClickAt(kInside);
    EXPECT_EQ(ran, (std::vector<std::string>{"onClick"}));
    ClickAt(kInside);
    EXPECT_EQ(ran, (std::vector<std::string>{"onClick", "onClick", "added"}));
}

TEST_F(ButtonTest, PressedAndDisabledLooksTintAndShrinkTheButton) {
    // The button's image is the only graphic on the only canvas, so it is the first quad of the
    // first batch.
    auto image = [&] { return engine::CollectUi(engine).at(0).quads.at(0); };
    engine::UiQuad normal = image();
    EXPECT_EQ(normal.color, glm::vec4(1.0f));

    // The rectangle starts at 220, so 221 is just inside it but outside the shrunken picture.
    engine.input().TouchDown(2, {221, 480});  // near the edge: the shrunk button must still own the finger
    engine.Frame(1.0 / 60);
    engine::UiQuad pressed = image();
    EXPECT_EQ(pressed.color, button->pressedColor);
    EXPECT_NEAR(pressed.max.x - pressed.min.x, (normal.max.x - normal.min.x) * button->pressedScale, 1e-3f);
    EXPECT_NEAR(pressed.min.x + pressed.max.x, normal.min.x + normal.max.x, 1e-3f);  // about the centre
    // The shrink is only a look: the held button still owns its whole rectangle.
    EXPECT_LT(221.0f, pressed.min.x);
    EXPECT_EQ(engine::Canvas::Raycast(engine, {221, 480}), buttonObject);

    // Sliding off shows the normal look; back on, pressed again; lifting there clicks.
    engine.input().TouchMove(2, {100, 100});
    // The finger stays down throughout: the look follows whether it is over the button at the
    // moment, while the press itself survives the trip outside.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(image().color, glm::vec4(1.0f));
    engine.input().TouchMove(2, {221, 480});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(image().color, button->pressedColor);
    engine.input().TouchUp(2, {221, 480});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image().color, glm::vec4(1.0f));

    button->interactable = false;
    // No frame runs between the change and this check, so the tint has to be worked out when the
    // quads are collected.
    EXPECT_EQ(image().color, button->disabledColor);
    // The tint multiplies the image's own colour; a separate target graphic can take it instead.
    buttonObject->GetComponent<Image>()->color = {1, 0, 0, 1};
    // Red times the disabled tint: the tint's red 0.78 and alpha 0.5 remain, while green and blue
    // are multiplied by 0.
    EXPECT_EQ(image().color, glm::vec4(0.78f, 0, 0, 0.5f));
    auto* icon =
        MakeRect("Icon", buttonObject->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10})->AddComponent<Image>();
    button->targetGraphic = icon;
    auto quads = engine::CollectUi(engine).at(0).quads;
    // With the icon as target, the button's own image shows its plain red again. A parent's quad
    // comes before its child's, so the image is quad 0 and the icon quad 1.
    EXPECT_EQ(quads.at(0).color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads.at(1).color, button->disabledColor);
}

TEST_F(ButtonTest, WorldSpaceButtonsTakeClicksThroughTheMainCamera) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->localPosition = {0, 0, -10};

    auto* board = MakeCanvas("Board");
    board->renderMode = engine::Canvas::RenderMode::WorldSpace;
    board->GetComponent<engine::RectTransform>()->sizeDelta = {400, 200};
    board->transform()->localScale = glm::vec3(0.01f);  // 4 x 2 world units around the origin
    // At a scale of 0.01 this button is 1 x 1 world unit in the middle of the board, in the
    // camera's line of sight.
    auto* worldButton = MakeRect("Fire", board->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    worldButton->AddComponent<Image>();
    int fired = 0;
    worldButton->AddComponent<Button>()->onClick = [&] { ++fired; };
    canvas->gameObject()->SetActive(false);  // the screen-space button would lie over the middle
    engine.Frame(1.0 / 60);

    ClickAt({270, 480});  // straight ahead: the middle of the board
    EXPECT_EQ(fired, 1);
    ClickAt({270, 700});  // well above the board
    EXPECT_EQ(fired, 1);
    // Screen-space UI lies over world-space UI.
    canvas->gameObject()->SetActive(true);
    // Both buttons now lie under this point. Only the screen-space count moves, from 0 to 1, and
    // fired stays at 1.
    ClickAt({270, 480});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clicks, 1);
}
