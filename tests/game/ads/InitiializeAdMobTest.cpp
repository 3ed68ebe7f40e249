// The advertising service is started once, and its completion is written to the log.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

#include "game/ads/InitiializeAdMob.hpp"

#include "tests/support/Headless.hpp"

TEST(InitiializeAdMob, StartsEachServiceOnceAndLogsItsCompletion) {
    engine::LogCapture log;
    for (int service = 0; service < 2; ++service) {
        SCOPED_TRACE(service);
        engine::Engine engine(testing_support::HeadlessOptions());
        auto ads = std::make_shared<engine::ScriptedAds>();
        engine.SetAds(ads);
        engine.RegisterScene("again", [] {
            engine::GameObject::Create("InitiializeAdMob")->AddComponent<game::InitiializeAdMob>();
        });
        // Two in the first scene and one more after a scene load: the service hears of one start.
        engine::GameObject::Create("First")->AddComponent<game::InitiializeAdMob>();
        engine::GameObject::Create("Second")->AddComponent<game::InitiializeAdMob>();
        engine.RunFrames(1);
        engine.LoadSceneNow("again");
        engine.RunFrames(1);
        EXPECT_EQ(ads->Count("Initialize"), 1);
        EXPECT_EQ(log.count("AdMob Initialised"), service);
        ads->CompleteInitialization();
        EXPECT_EQ(log.count("AdMob Initialised"), service + 1);
    }
}
