// A press on a menu button is heard: the click reaches SDL's mixer and comes out as sound.

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include "game/audio/AudioHandlerScript.hpp"

#include "content/Content.hpp"
#include "content/sounds/SoundLoader.hpp"

#include "tests/support/DiskAudio.hpp"

using engine::GameObject;

TEST(MainMenuAudio, AButtonClickProducesSound) {
    // The same half second with and without a press on the statistics button: only the press is heard.
    for (bool press : {true, false}) {
        bool reachedMenu = false;
        testing_support::DiskRecording recording =
            testing_support::RecordDiskAudio([&](engine::Engine& engine) {
                content::RegisterAll(engine);
                content::WaitForSounds();
                engine.LoadSceneNow(content::kStartScene);
                testing_support::RunRealFrames(engine, 3);
                if (engine.activeScene().name() != "mainmenu") return;
                reachedMenu = true;
                // Hold the menu music silent, so only the click can make a sound.
                GameObject::Find("AudioHandler")->GetComponent<game::AudioHandlerScript>()->fadeSpeed = 0.0f;
                GameObject::Find("SpaceTheme")->GetComponent<engine::AudioSource>()->volume = 0.0f;
                testing_support::RunRealFrames(engine, 2);
                if (press) {
                    auto corners =
                        engine::RectTransform::Of(GameObject::Find("StatisticsButton"))->worldCorners();
                    engine.input().Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
                }
                testing_support::RunRealFrames(engine, 25);
            });
        if (recording.skipped) GTEST_SKIP() << *recording.skipped;
        ASSERT_TRUE(reachedMenu);
        double rms = testing_support::Rms(recording.samples);
        std::printf("[ disk audio ] main menu %s: %zu samples, RMS %.1f\n", press ? "with a click" : "silent",
                    recording.samples.size(), rms);
        if (press) {
            EXPECT_GT(rms, 100.0);
        } else {
            EXPECT_LT(rms, 20.0);
        }
    }
}
