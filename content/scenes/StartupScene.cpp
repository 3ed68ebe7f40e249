#include "content/scenes/StartupScene.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/Names.hpp"
#include "game/ads/InitiializeAdMob.hpp"
#include "game/audio/AudioHandlerScript.hpp"
#include "game/main_menu/InitialScript.hpp"
#include "game/main_menu/UprightCard.hpp"

#include "content/Content.hpp"
#include "content/scenes/UiKit.hpp"
#include "content/sounds/SoundLoader.hpp"

namespace content {

namespace {

void MakeSource(engine::GameObject* parent, const char* name, float volume, bool loop, bool playOnAwake) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->volume = volume;
    source->loop = loop;
    source->playOnAwake = playOnAwake;
}

// "AudioHandler" with its three sources; the loader fills in the clips once they are synthesised.
engine::GameObject* MakeAudioHandler() {
    engine::GameObject* handlerObject = engine::GameObject::Create(game::names::kAudioHandler);
    // The menu music plays from the start, silent; the main menu fades it in.
    MakeSource(handlerObject, game::names::kSpaceTheme, 0.0f, true, true);
    MakeSource(handlerObject, game::names::kGameTheme, 0.0f, true, false);
    MakeSource(handlerObject, game::names::kSfx, 1.0f, false, false);
    handlerObject->AddComponent<game::AudioHandlerScript>();
    handlerObject->AddComponent<SoundLoader>();
    return handlerObject;
}

// The card asking for a phone held sideways to be turned upright, kept across scene loads and drawn over
// every screen: a backdrop to the window's edges, the turning phone's outline and the request.
void MakeUprightCard() {
    using namespace content::ui;
    engine::GameObject* root = engine::GameObject::Create(game::UprightCard::kObjectName);
    auto* card = root->AddComponent<game::UprightCard>();
    engine::GameObject* canvas = MakeCanvas("UprightCanvas", 1000);
    canvas->transform()->SetParent(root->transform(), false);
    // Matching the height: the card reads the same however wide the window around the game is.
    canvas->GetComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    engine::Image* backdrop = MakeImage(canvas, "Backdrop", {}, {0.02f, 0.035f, 0.08f, 1.0f});
    auto* backdropRect = engine::RectTransform::Of(backdrop->gameObject());
    backdropRect->Stretch();
    backdropRect->ignoresSafeArea = true;
    // Takes every touch and click, so nothing underneath is pressed while the card is up.
    backdrop->raycastTarget = true;

    engine::GameObject* phone = MakeGroup(canvas, "Phone", {{0.5f, 0.5f}, {0.0f, 170.0f}, {600.0f, 600.0f}});
    constexpr int kRimDots = 150;
    constexpr float kDot = 16.0f;
    for (int i = 0; i < kRimDots + card->SPEAKER_DOTS; ++i) {
        engine::Image* dot = MakeImage(phone, "Dot", {{0.5f, 0.5f}, {0.0f, 0.0f}, {kDot, kDot}},
                                       palette::kAccent, kDot * 0.5f);
        dot->raycastTarget = false;
        card->OutlineDots.push_back(engine::RectTransform::Of(dot->gameObject()));
    }
    engine::Text* text =
        MakeText(canvas, "UprightText", {{0.5f, 0.5f}, {0.0f, -360.0f}, {920.0f, 260.0f}},
                 "Turn your phone upright", 88, palette::kText, engine::TextAnchor::MiddleCenter, true);
    text->raycastTarget = false;
    canvas->SetActive(false);
    card->Card = canvas;
    root->DontDestroyOnLoad();
}

void BuildStartup() {
    // A camera so the very first frame already shows the stars.
    engine::GameObject* cameraObject = engine::GameObject::Create(game::names::kMainCamera);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->drawStarfield = true;
    camera->backgroundColor = {0.01f, 0.015f, 0.04f, 1.0f};

    MakeAudioHandler();
    MakeUprightCard();
    engine::GameObject::Create("InitiializeAdMob")->AddComponent<game::InitiializeAdMob>();
    engine::GameObject::Create("InitialScript")->AddComponent<game::InitialScript>();
}

void BuildPrelude(engine::Engine& engine) {
    engine.Build([] {
        MakeAudioHandler()->DontDestroyOnLoad();
        MakeUprightCard();
        // Kept too, so that it runs in the first frame of the scene that follows.
        engine::GameObject* ads = engine::GameObject::Create("InitiializeAdMob");
        ads->AddComponent<game::InitiializeAdMob>();
        ads->DontDestroyOnLoad();
        return ads;
    });
}

}  // namespace

void RegisterStartupScene(engine::Engine& engine) { engine.RegisterScene(kStartScene, BuildStartup); }

bool OpenFirstScene(engine::Engine& engine, const std::string& scene) {
    if (scene != kStartScene && engine.HasScene(scene)) BuildPrelude(engine);
    return engine.LoadSceneNow(scene);
}

}  // namespace content
