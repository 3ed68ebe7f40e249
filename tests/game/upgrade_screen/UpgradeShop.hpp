#pragma once

// The upgrade screen opened in-process as the game opens it (start-up prelude, then "upgradescreen"),
// with a profile the test sets up, sound through the null backend and the preferences in a file of the
// test's own, and a few readers and clickers of its interface.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/null/NullAudio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "game/player/PDOScript.hpp"
#include "game/upgrade_screen/UpgradeScreen.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"
#include "tests/support/TempDir.hpp"

namespace testing_support {

class UpgradeShop : public ::testing::Test {
public:
    UpgradeShop() : prefsPath(folder / "prefs.sqlite3"), engine(Options(prefsPath)) {}

    // Opens the screen with the profile as `setUp` leaves it (a new player's when empty).
    void Open(const std::function<void(game::PDOScript&)>& setUp = {}) {
        engine.SetScreenSize(540, 960);
        engine.SetAudio(std::make_unique<engine::NullAudio>([this] { return engine.time(); }));
        content::RegisterAll(engine);
        content::WaitForSounds();
        ASSERT_TRUE(content::OpenFirstScene(engine, "upgradescreen"));
        // The profile the screen will find when it first runs.
        profile = engine::GameObject::Find("PDO")
                      ? engine::GameObject::Find("PDO")->GetComponent<game::PDOScript>()
                      : game::PDOScript::FindOrCreatePDO("the test")->GetComponent<game::PDOScript>();
        if (setUp) setUp(*profile);
        engine.RunFrames(2);
        screen = engine::GameObject::Find("UpgradeScreen")->GetComponent<game::UpgradeScreen>();
        ASSERT_NE(screen, nullptr);
    }

    // Runs frames until the ship has arrived (about a second).
    void WaitForArrival() {
        for (int i = 0; i < 600 && screen->arriving; ++i) engine.Frame(1.0 / 60.0);
        ASSERT_FALSE(screen->arriving);
    }

    // A shown object by a path of names from a shown root ("UpgradesView/LASERRow/BuyButton").
    static engine::GameObject* Object(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* found = root->transform()->Find(path.substr(slash + 1));
        return found ? found->gameObject() : nullptr;
    }

    static bool Shown(const std::string& path) {
        engine::GameObject* go = Object(path);
        return go && go->activeInHierarchy();
    }

    static std::string TextOf(const std::string& path) {
        engine::GameObject* go = Object(path);
        engine::Text* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "<no label at " + path + ">";
    }

    // Clicks the centre of a shown element with the mouse, as a player would.
    void Click(const std::string& path) {
        engine::GameObject* go = Object(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path << " is not shown";
        auto corners = engine::RectTransform::Of(go)->worldCorners();
        engine.input().Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        engine.RunFrames(3);
    }

    engine::NullAudio& audio() { return static_cast<engine::NullAudio&>(*engine.audio()); }

    TempDir folder;  // first, so it outlives the engine that writes into it
    std::filesystem::path prefsPath;
    engine::Engine engine;
    game::PDOScript* profile = nullptr;
    game::UpgradeScreen* screen = nullptr;

private:
    static engine::EngineOptions Options(const std::filesystem::path& prefs) {
        engine::EngineOptions options = HeadlessOptions();
        options.prefsPath = prefs;
        options.analytics = false;
        return options;
    }
};

}  // namespace testing_support
