#include <vector>

#include <gtest/gtest.h>

#include "game/audio/AudioHandlerScript.hpp"
#include "game/enemies/weapons/EnemyPlasmaScript.hpp"

#include "tests/game/enemies/FleetFixture.hpp"

using engine::GameObject;
using fleet_testing::kFrame;
using fleet_testing::RecordingGame;

namespace {

constexpr glm::vec3 kFrom{0.0f, 50.0f, 100.0f};
constexpr glm::vec3 kTo{0.0f, 0.0f, -5.0f};

// An enemy's "Plasma" emitter with its line, the battle controller and the sound handler, first run done.
class EnemyPlasmaScriptTest : public ::testing::Test {
protected:
    engine::Engine engine{testing_support::HeadlessOptions()};
    RecordingGame* game = GameObject::Create("Main Camera")->AddComponent<RecordingGame>();
    game::AudioHandlerScript* ah =
        GameObject::Create("AudioHandler")->AddComponent<game::AudioHandlerScript>();
    GameObject* plasmaObject = GameObject::Create("Plasma");
    game::EnemyPlasmaScript* plasma = plasmaObject->AddComponent<game::EnemyPlasmaScript>();
    engine::LineRenderer* line = plasmaObject->AddComponent<engine::LineRenderer>();

    EnemyPlasmaScriptTest() {
        line->SetEnabled(false);
        plasma->Power = 0.05f;
        engine.Frame(kFrame);
    }

    // Hits the controller took in one frame.
    size_t Frame() {
        const size_t before = game->hits.size();
        engine.Frame(kFrame);
        return game->hits.size() - before;
    }
};

}  // namespace

TEST_F(EnemyPlasmaScriptTest, AShotHurtsOnEveryFrameOfItsSecondWithoutShaking) {
    plasma->ShootFromTo(kFrom, kTo);
    EXPECT_TRUE(line->enabled());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), kFrom);
    EXPECT_EQ(line->GetPosition(1), kTo);
    EXPECT_TRUE(ah->playingBeam);

    int frames = 0;
    while (!plasma->plasmaShots.empty() && frames < 200) frames += int(Frame() > 0);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    float lost = 0.0f;
    for (const fleet_testing::Hit& hit : game->hits) {
        lost += hit.power;
        EXPECT_TRUE(hit.noShake);
    }
    EXPECT_NEAR(lost, 3.0f, 0.06f);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(ah->playingBeam);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(EnemyPlasmaScriptTest, OverlappingShotsHurtTwiceAsFastAndTheBeamLastsUntilTheLastEnds) {
    plasma->ShootFromTo(kFrom, kTo);
    engine.RunFor(0.5, kFrame);
    plasma->ShootFromTo(kFrom + glm::vec3(1.0f), kTo);
    std::vector<size_t> perFrame;
    bool beamOnAfterFirstEnded = true;
    size_t hitsWhenFirstEnded = 0;
    while (!plasma->plasmaShots.empty() && perFrame.size() < 200) {
        const size_t shotsBefore = plasma->plasmaShots.size();
        perFrame.push_back(Frame());
        if (shotsBefore == 2 && plasma->plasmaShots.size() == 1) hitsWhenFirstEnded = perFrame.back();
        if (plasma->plasmaShots.size() == 1) beamOnAfterFirstEnded &= line->enabled() && ah->playingBeam;
    }
    EXPECT_EQ(hitsWhenFirstEnded, 2u);
    EXPECT_TRUE(beamOnAfterFirstEnded);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(ah->playingBeam);

    // Two hits a frame while both last, including the frame the first one ends in, then one.
    size_t doubles = 0;
    size_t total = 0;
    for (size_t hits : perFrame) {
        doubles += hits == 2;
        total += hits;
        EXPECT_GE(hits, 1u);
        EXPECT_LE(hits, 2u);
    }
    EXPECT_NEAR(double(doubles), 30.5, 1.0);
    // Each shot hurts on its 60 or 61 frames; the 30 frames before the second shot are not in perFrame.
    EXPECT_GE(total + 30, 120u);
    EXPECT_LE(total + 30, 122u);
}

TEST_F(EnemyPlasmaScriptTest, AShotDoesTheSameDamageAtAnyFrameRate) {
    // The damage of one shot from start to end, fired at the start of a frame of this length.
    auto shotDamage = [&](float power, double frame) {
        game->hits.clear();
        plasma->Power = power;
        plasma->ShootFromTo(kFrom, kTo);
        for (int frames = 0; !plasma->plasmaShots.empty() && frames < 400; ++frames) engine.Frame(frame);
        EXPECT_TRUE(plasma->plasmaShots.empty());
        float lost = 0.0f;
        for (const fleet_testing::Hit& hit : game->hits) lost += hit.power;
        return lost;
    };
    // A first level's plasma, and about that of level 30 (some 21 hull points a shot at 60 Hz).
    for (float power : {0.05f, 0.35f}) {
        SCOPED_TRACE(::testing::Message() << "power " << power);
        const float at60 = shotDamage(power, 1.0 / 60.0);
        EXPECT_NEAR(at60, power * 60.5f, power * 0.6f) << "60 or 61 frames of full power";
        const float at120 = shotDamage(power, 1.0 / 120.0);
        EXPECT_NEAR(at120 / at60, 1.0f, 0.01f) << at120 << " at 120 Hz against " << at60;
    }
}
