/*
 * Runs scene loads on a headless engine and checks what survives them. Scenes are registered as
 * lambdas that build their objects, so a scene must be registered before a load can name it.
 * LoadSceneNow has built its objects by the time it returns, while SceneManager::LoadScene, called
 * from a component's Update, leaves the old scene active until the frame ends. Objects are then
 * looked up by name to see whether they are still there.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"

#include "tests/support/Headless.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

// Asks for the target scene once, then clears the name so that later frames do not ask again.
// LateUpdate notes the active scene later in the same frame, which would expose a switch made too
// early.
struct Loader : engine::Component {
    std::string target;
    std::string sceneSeenInLateUpdate;
    void Update() override {
        if (!target.empty()) engine::SceneManager::LoadScene(target);
        target.clear();
    }
    void LateUpdate() override { sceneSeenInLateUpdate = engine::SceneManager::GetActiveScene().name(); }
};

void RegisterScenes(Engine& engine) {
    engine.RegisterScene("first", [] {
        auto* keeper = GameObject::Create("Keeper");
        GameObject::Create("KeeperChild", keeper->transform());
        GameObject::Create("Loose");
        GameObject::Create("Loader")->AddComponent<Loader>();
    });
    engine.RegisterScene("second", [] { GameObject::Create("SecondOnly"); });
}

}  // namespace

TEST(Scene, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Engine engine(testing_support::HeadlessOptions());
    RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("first"));
    GameObject::Find("Keeper")->DontDestroyOnLoad();
    // A Ref reads false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer would dangle.
    Ref<GameObject> loose = GameObject::Find("Loose");
    Ref<GameObject> child = GameObject::Find("KeeperChild");
    GameObject::Find("Loader")->GetComponent<Loader>()->target = "second";
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.activeScene().name(), "second");
    EXPECT_FALSE(loose);
    EXPECT_TRUE(child);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("SecondOnly"), nullptr);
    // The child was never marked itself; it moves to the persistent scene with its parent.
    EXPECT_EQ(child->scene(), &engine.persistentScene());
}

TEST(Scene, TheOldSceneIsStillActiveDuringTheFrameThatAsksForTheLoad) {
    Engine engine(testing_support::HeadlessOptions());
    RegisterScenes(engine);
    engine.LoadSceneNow("first");
    auto* loader = GameObject::Create("PersistentLoader");
    loader->DontDestroyOnLoad();
    auto* l = loader->AddComponent<Loader>();
    l->target = "second";
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(l->sceneSeenInLateUpdate, "first");
    // The target is empty by now, so this frame just observes the new scene.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(l->sceneSeenInLateUpdate, "second");
}

TEST(Scene, AnUnknownSceneWritesOneLineAndChangesNothing) {
    Engine engine(testing_support::HeadlessOptions());
    RegisterScenes(engine);
    engine.LoadSceneNow("first");
    engine::LogCapture capture;
    engine::SceneManager::LoadScene("levelselectionworld9");
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(capture.count("levelselectionworld9"), 1);
    EXPECT_EQ(engine.activeScene().name(), "first");
    EXPECT_NE(GameObject::Find("Loose"), nullptr);
}

namespace {

// Leaves a wreck behind when it goes, as a ship's explosion does.
struct Wrecker : engine::Component {
    // The wreck is created while its scene is being torn down, and carries a component so that
    // componentCount would show it if it stayed.
    void OnDestroy() override { GameObject::Create("Wreck")->AddComponent<Loader>(); }
};

}  // namespace

TEST(Scene, WhatAnOnDestroyLeavesInTheDyingSceneGoesWithIt) {
    Engine engine(testing_support::HeadlessOptions());
    RegisterScenes(engine);
    engine.RegisterScene("wrecking", [] { GameObject::Create("Ship")->AddComponent<Wrecker>(); });
    engine.LoadSceneNow("wrecking");
    engine.RunFrames(1);
    engine.LoadSceneNow("second");
    engine.RunFrames(2);
    EXPECT_EQ(GameObject::Find("Wreck"), nullptr);
    EXPECT_EQ(engine.componentCount(), 0);  // nothing of the old scene is still stepped
}
