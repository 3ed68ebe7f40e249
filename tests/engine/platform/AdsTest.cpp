// The advertising services: answers come on a later frame, the local card counts game time, blocks the
// screen, rewards only a full watch, and the scripted service answers when the test says.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Ads.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include "tests/support/Headless.hpp"

using engine::AdError;
using engine::AdReward;
using engine::GameObject;
using engine::RewardedAd;

namespace {

// What a load callback heard.
struct LoadResult {
    int calls = 0;
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
};

// The callback keeps a reference, so `result` must stay alive until the answer has come.
engine::AdsService::LoadCallback Into(LoadResult& result) {
    return [&result](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        ++result.calls;
        result.ad = std::move(ad);
        result.error = std::move(error);
    };
}

// An engine with a 540 by 960 screen that shows its advertisements through a LocalAds. The fixture
// and the engine work with the same service object, so a test can call it directly while the
// engine's frames move it forward.
class LocalAdsTest : public ::testing::Test {
protected:
    LocalAdsTest() {
        engine.SetScreenSize(540, 960);
        engine.SetAds(ads);
    }

    // Loads one advertisement and runs frames until it has arrived.
    std::shared_ptr<RewardedAd> Loaded() {
        LoadResult result;
        ads->LoadRewardedAd("unit", ads->BuildRequest(), Into(result));
        // The 0.1 s margin lets the answer arrive before the local `result` it writes to goes out
        // of scope.
        engine.RunFor(engine::LocalAds::kLoadSeconds + 0.1);
        // EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
        // function that returns one. Callers assert on the pointer themselves.
        EXPECT_EQ(result.calls, 1);
        return result.ad;
    }

    void Show(const std::shared_ptr<RewardedAd>& ad) {
        // Rewards of every show in a test collect in one list, so a late or doubled payout is
        // caught by its size.
        ads->Show(ad, [this](const AdReward& reward) { rewards.push_back(reward); });
    }

    // Looked up afresh on each call, since the card and its text come and go; null when there is
    // no countdown.
    engine::Text* Countdown() const {
        GameObject* countdown = GameObject::Find("Countdown");
        return countdown ? countdown->GetComponent<engine::Text>() : nullptr;
    }

    glm::vec2 MiddleOfScreen() const { return {270.0f, 480.0f}; }

    engine::Engine engine{testing_support::HeadlessOptions()};
    std::shared_ptr<engine::LocalAds> ads = std::make_shared<engine::LocalAds>();
    std::vector<AdReward> rewards;
};

}  // namespace

TEST(Ads, EveryServiceAnswersOnALaterFrameNeverInsideTheCall) {
    struct Case {
        const char* mode;
        bool loads;
        const char* error;  // part of the error text when the load fails
    };
    const Case cases[] = {
        {"local", true, ""}, {"fail", false, "no ad"}, {"off", false, "ads are turned off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine::Engine engine(testing_support::HeadlessOptions());
        std::shared_ptr<engine::AdsService> ads = engine::MakeAds(c.mode);
        ASSERT_NE(ads, nullptr);
        engine.SetAds(ads);
        int initialised = 0;
        LoadResult result;
        ads->Initialize([&](const engine::AdInitializationStatus&) { ++initialised; });
        ads->LoadRewardedAd("unit", ads->BuildRequest(), Into(result));
        // Both counters are still zero right after the calls, so a caller may finish its own setup
        // before an answer arrives.
        EXPECT_EQ(initialised, 0);
        EXPECT_EQ(result.calls, 0);

        engine.RunFrames(1);
        EXPECT_EQ(initialised, 1) << "initialisation completes at the end of the next frame";
        engine.RunFor(1.0);
        EXPECT_EQ(initialised, 1);
        ASSERT_EQ(result.calls, 1);
        EXPECT_EQ(result.ad != nullptr, c.loads);
        // An answer carries either an advertisement or an error, not both and not neither.
        EXPECT_EQ(result.error.has_value(), !c.loads);
        if (result.error) {
            EXPECT_NE(ads->Describe(*result.error).find(c.error), std::string::npos);
        }
        if (result.ad) {
            EXPECT_TRUE(ads->CanShowAd(*result.ad));
            EXPECT_FALSE(ads->DescribeResponseInfo(*result.ad).empty());
        }
    }
    // An unknown mode yields null instead of a default service.
    EXPECT_EQ(engine::MakeAds("sometimes"), nullptr);
}

TEST(Ads, ABareEngineOffersNoAdvertisements) {
    engine::Engine engine(testing_support::HeadlessOptions());
    LoadResult result;
    // No SetAds here: the engine's own default service still answers, within two frames, instead
    // of dropping the request.
    engine.ads().LoadRewardedAd("unit", {}, Into(result));
    engine.RunFrames(2);
    ASSERT_EQ(result.calls, 1);
    EXPECT_EQ(result.ad, nullptr);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "ads are turned off");
}

TEST_F(LocalAdsTest, WatchingToTheEndEarnsOneRewardAfterFiveSecondsOfGameTime) {
    std::shared_ptr<RewardedAd> ad = Loaded();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    ASSERT_NE(ads->card(), nullptr);
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->text, "Reward in 5");
    EXPECT_NE(GameObject::Find("Title"), nullptr);
    EXPECT_FALSE(ads->CanShowAd(*ad)) << "not twice at once";

    engine.RunFor(2.5);
    // 2.5 seconds remain, and the countdown rounds up: it reads 3.
    EXPECT_EQ(Countdown()->text, "Reward in 3");
    EXPECT_TRUE(rewards.empty());
    // 4.9 seconds in total, just short of five; the next run takes it to 5.1.
    engine.RunFor(2.4);
    EXPECT_TRUE(rewards.empty()) << "five seconds of game time are not up yet";
    engine.RunFor(0.2);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "Reward");
    EXPECT_EQ(rewards[0].amount, 1.0);
    engine.RunFrames(1);
    EXPECT_EQ(GameObject::Find("AdCard"), nullptr);
    EXPECT_FALSE(ads->CanShowAd(*ad)) << "a watched advertisement is used up";

    // Longer than a whole watch, so a card that kept counting would pay again.
    engine.RunFor(6.0);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(LocalAdsTest, ClosingEarlyEarnsNothingAndTheAdvertisementCanBeShownAgain) {
    std::shared_ptr<RewardedAd> ad = Loaded();
    ASSERT_NE(ad, nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Show(ad);
        engine.RunFor(1.0);
        GameObject* close = GameObject::Find("CloseButton");
        ASSERT_NE(close, nullptr);
        // First the button is invoked directly, then a real click goes through the input, at the
        // midpoint of two opposite corners.
        if (attempt == 0) {
            close->GetComponent<engine::Button>()->Invoke();
        } else {
            auto corners = engine::RectTransform::Of(close)->worldCorners();
            engine.input().Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
        }
        engine.RunFrames(2);
        EXPECT_EQ(GameObject::Find("AdCard"), nullptr);
        EXPECT_TRUE(ads->CanShowAd(*ad));
    }
    // Enough for either card to have finished its five seconds, had closing not stopped it.
    engine.RunFor(6.0);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(LocalAdsTest, TheCardTakesEveryClickMeantForWhatLiesUnderIt) {
    // A full-screen button of the game's own, under the card.
    GameObject* canvasObject = GameObject::Create("GameCanvas");
    // The game's canvas has a sorting order of its own, and the card has to win the click in spite
    // of it.
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 100;
    GameObject* under = GameObject::Create("UnderButton", canvasObject->transform());
    engine::RectTransform::Of(under)->Stretch();
    under->AddComponent<engine::Image>();
    int pressed = 0;
    under->AddComponent<engine::Button>()->onClick = [&] { ++pressed; };

    std::shared_ptr<RewardedAd> ad = Loaded();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    engine.RunFrames(1);
    engine.input().Click(MiddleOfScreen());
    engine.RunFrames(2);
    EXPECT_EQ(pressed, 0);

    engine.RunFor(5.0);
    ASSERT_EQ(rewards.size(), 1u);
    // The same click as before now reaches the button, which proves that the earlier zero was the
    // card's doing and not a button that never worked.
    engine.input().Click(MiddleOfScreen());
    engine.RunFrames(2);
    EXPECT_EQ(pressed, 1) << "once the card is gone the game has its screen back";
}

TEST_F(LocalAdsTest, ADestroyedAdvertisementCannotBeShownAndItsCardCloses) {
    std::shared_ptr<RewardedAd> ad = Loaded();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    // The advertisement goes while its card is still on screen, so the running countdown has to
    // end unpaid.
    ads->Destroy(*ad);
    EXPECT_FALSE(ads->CanShowAd(*ad));
    engine.RunFor(6.0);
    EXPECT_EQ(GameObject::Find("AdCard"), nullptr);
    EXPECT_TRUE(rewards.empty());
    // Showing a destroyed advertisement is ignored: no card opens.
    Show(ad);
    EXPECT_EQ(ads->card(), nullptr);
}

TEST_F(LocalAdsTest, ACardUnloadedWithItsSceneEarnsNothing) {
    engine.RegisterScene("elsewhere", [] {});
    std::shared_ptr<RewardedAd> ad = Loaded();
    ASSERT_NE(ad, nullptr);
    Show(ad);
    // The card goes with the scene it was opened in. That counts as an unfinished watch, so no
    // reward comes and the advertisement can be shown again.
    engine.LoadSceneNow("elsewhere");
    engine.RunFor(6.0);
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(ads->CanShowAd(*ad));
}

TEST(ScriptedAds, RecordsTheCallsAndAnswersWhenTheTestSays) {
    engine::Engine engine(testing_support::HeadlessOptions());
    auto ads = std::make_shared<engine::ScriptedAds>();
    engine.SetAds(ads);
    LoadResult first, second;
    ads->LoadRewardedAd("unit-a", ads->BuildRequest(), Into(first));
    ads->LoadRewardedAd("unit-b", ads->BuildRequest(), Into(second));
    engine.RunFor(2.0);
    EXPECT_EQ(first.calls + second.calls, 0) << "nothing happens until the test answers";

    // Answers go to pending loads in the order they were made: the failure to unit-a, the success
    // to unit-b, and a third finds nothing left.
    ASSERT_TRUE(ads->FailLoad("no fill"));
    ASSERT_TRUE(ads->CompleteLoad());
    EXPECT_FALSE(ads->CompleteLoad());
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->message, "no fill");
    ASSERT_NE(second.ad, nullptr);
    EXPECT_EQ(second.ad->adUnitId(), "unit-b");

    std::vector<AdReward> rewards;
    // Nothing is showing yet, so there is no one to reward.
    EXPECT_FALSE(ads->EarnReward());
    ads->Show(second.ad, [&](const AdReward& r) { rewards.push_back(r); });
    ASSERT_TRUE(ads->EarnReward({"coins", 2.5}));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 2.5);
    ads->Destroy(*second.ad);
    EXPECT_FALSE(ads->CanShowAd(*second.ad));
    EXPECT_EQ(ads->Count("LoadRewardedAd"), 2);
    EXPECT_EQ(ads->Count("BuildRequest"), 2);
    // The check after Destroy is the last recorded call; Count leaves no entry of its own.
    EXPECT_EQ(ads->calls.back(), "CanShowAd");
}
