// The first scene of a run: the start-up scene as it is, or any other scene after the start-up prelude.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Ads.hpp"

#include "game/audio/AudioHandlerScript.hpp"

#include "content/Content.hpp"
#include "content/scenes/StartupScene.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/Headless.hpp"

using engine::GameObject;

namespace {

// Each test gets its own engine with scripted advertising whose calls can be counted. The two
// scenes registered here hold at most one plain object, so an audio handler found after opening
// them must come from the prelude.
class FirstScene : public ::testing::Test {
protected:
    FirstScene() {
        engine.SetAds(ads);
        content::RegisterAll(engine);
        engine.RegisterScene("battle", [] { GameObject::Create("Battle"); });
        engine.RegisterScene("after", [] {});
    }

    // Objects called "AudioHandler" in every loaded scene, active or not.
    int AudioHandlers() {
        // Walks every loaded scene instead of using Find, which returns a single object and so
        // could not reveal a duplicate. Each name match adds 1, each other object 0.
        int count = 0;
        for (engine::Scene* scene : engine.loadedScenes()) {
            for (GameObject* object : scene->objects()) count += object->name == "AudioHandler";
        }
        return count;
    }

    engine::Engine engine{testing_support::HeadlessOptions()};
    std::shared_ptr<engine::ScriptedAds> ads = std::make_shared<engine::ScriptedAds>();
};

}  // namespace

TEST_F(FirstScene, AnotherSceneOpensAfterThePreludeWithTheAudioHandlerAndTheAdvertising) {
    ASSERT_TRUE(content::OpenFirstScene(engine, "battle"));
    EXPECT_EQ(engine.activeScene().name(), "battle");
    engine.RunFrames(2);
    EXPECT_EQ(ads->Count("Initialize"), 1);

    // What the start-up scene would have left behind survives this scene and the next.
    engine.LoadSceneNow("after");
    // The scene just loaded creates nothing itself, so whatever is found below was carried over
    // from before the load.
    engine.RunFrames(2);
    GameObject* handler = GameObject::Find("AudioHandler");
    // Stops the test here on null, since the handler is dereferenced below.
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler->GetComponent<game::AudioHandlerScript>(), nullptr);
    EXPECT_NE(handler->GetComponent<content::SoundLoader>(), nullptr);
    for (const char* source : {"SpaceTheme", "GameTheme", "Sfx"}) {
        SCOPED_TRACE(source);
        GameObject* child = GameObject::Find(source);
        ASSERT_NE(child, nullptr);
        EXPECT_NE(child->GetComponent<engine::AudioSource>(), nullptr);
    }
    auto* script = handler->GetComponent<game::AudioHandlerScript>();
    // The objects surviving is not enough: the script's own references to its three sources must
    // still be set too.
    EXPECT_TRUE(script->mainTheme && script->gameTheme && script->sfx);
    EXPECT_EQ(AudioHandlers(), 1);
    // Still 1 after the second load: changing scenes must not initialize the advertising again.
    EXPECT_EQ(ads->Count("Initialize"), 1);
}

TEST_F(FirstScene, TheStartUpSceneOpensAsItIsWithOneAudioHandler) {
    ASSERT_TRUE(content::OpenFirstScene(engine, content::kStartScene));
    EXPECT_EQ(engine.activeScene().name(), content::kStartScene);
    // Within these three frames the start-up scene hands over to the main menu, so the counts
    // below cover both scenes.
    engine.RunFrames(3);
    EXPECT_EQ(engine.activeScene().name(), "mainmenu");
    EXPECT_EQ(AudioHandlers(), 1);
    EXPECT_EQ(ads->Count("Initialize"), 1);
}

TEST_F(FirstScene, AnUnknownSceneBuildsNoPrelude) {
    EXPECT_FALSE(content::OpenFirstScene(engine, "nowhere"));
    // A refused scene name must leave no handler behind, so the failure has no side effect here.
    EXPECT_EQ(AudioHandlers(), 0);
}
