/*
 * Offers rewarded advertisements through interchangeable services, chosen by name in MakeAds. The
 * off, fail and local services answer through Post, which holds callbacks until EndFrame runs them
 * in a later frame. In the local service a finished load puts the ad's id in loaded_, Show builds
 * a card over the scene, and the card counts down and reports back through Watched or Closed; only
 * Watched pays the reward. ScriptedAds instead logs the requests made of it and keeps their
 * callbacks until its Complete, Fail and Earn methods fire them.
 */
#include "engine/platform/Ads.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

constexpr const char* kTurnedOff = "ads are turned off";
constexpr const char* kNoFill = "no ad to show (--ads fail)";
// The code a network gives for "no fill": it answered, but had no advertisement.
constexpr int kNoFillCode = 3;

// One counter serves the whole process, and being atomic it gives services made on different
// threads different numbers, starting at 1.
uint64_t NextServiceSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The card's looks: the game's deep blue, its cyan accent and amber for the reward.
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.97f};
constexpr glm::vec4 kPanel{0.06f, 0.10f, 0.18f, 1.0f};
constexpr glm::vec4 kAccent{0.25f, 0.82f, 1.0f, 1.0f};
constexpr glm::vec4 kAccentDark{0.05f, 0.16f, 0.24f, 1.0f};
constexpr glm::vec4 kAmber{1.0f, 0.74f, 0.28f, 1.0f};
constexpr glm::vec4 kText{0.92f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 kTextDim{0.62f, 0.72f, 0.84f, 1.0f};

GameObject* MakeElement(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 offset,
                        glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform* rect = RectTransform::Of(go);
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return go;
}

Text* MakeLabel(GameObject* parent, const char* name, glm::vec2 offset, glm::vec2 size, std::string text,
                int fontSize, glm::vec4 color, bool bold) {
    GameObject* go = MakeElement(parent, name, {0.5f, 0.5f}, offset, size);
    auto* label = go->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only at the end. The small subtraction
// keeps a rounding error such as 3.0000000001 from showing as 4, and time already past reads 0.
std::string CountdownText(double secondsLeft) {
    return fmt::format("Reward in {}", int(std::ceil(std::max(secondsLeft, 0.0) - 1e-6)));
}

// The card of an advertisement on show: counts its game time down and tells the service how it ended.
// It speaks to the service through a weak pointer, so a card that outlives its service stays quiet.
class LocalAdCard : public Component {
public:
    std::weak_ptr<LocalAds> service;
    uint64_t adId = 0;
    double shownAt = 0.0;
    Ref<Text> countdown;

    void Update() override {
        double left = LocalAds::kWatchSeconds - (Engine::Current().time() - shownAt);
        if (countdown) countdown->text = CountdownText(left);
        if (left > 0.0) return;
        finish(true);
    }
    // Takes the card away: watched to the end, or closed early (the close button, Destroy).
    void finish(bool watched) {
        if (finished) return;
        Object::Destroy(gameObject());
        report(watched);
    }
    // Gone with its scene before the end: closed early.
    void OnDestroy() override { report(false); }

private:
    void report(bool watched) {
        if (finished) return;
        // Set before the service is called, so a second report, from OnDestroy for instance, sends
        // nothing: one card gives the service one outcome at the most.
        finished = true;
        if (auto ads = service.lock()) watched ? ads->Watched(adId) : ads->Closed(adId);
    }

    bool finished = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// AdsService

AdsService::AdsService() : serial_(NextServiceSerial()) {}

std::string AdsService::Describe(const AdError& error) const {
    return fmt::format("Code: {}, Message: {}", error.code, error.message);
}

std::string AdsService::DescribeResponseInfo(const RewardedAd& ad) const {
    const std::optional<AdResponseInfo>& info = ad.responseInfo();
    if (!info) return {};
    return fmt::format("Response ID: {}, Source: {}", info->responseId, info->source);
}

void AdsService::Post(std::function<void()> callback, double delaySeconds) {
    const bool running = Engine::HasCurrent();
    Pending pending;
    pending.callback = std::move(callback);
    // Remembers the current frame so the callback waits for a later one: posted in frame 10, it
    // needs a frame count of at least 11, even with no delay. Without an engine, -1 lets it run as
    // early as frame 0.
    pending.afterFrame = running ? Engine::Current().frameCount() : -1;
    pending.dueTime = (running ? Engine::Current().time() : 0.0) + delaySeconds;
    pending_.push_back(std::move(pending));
}

void AdsService::EndFrame(Engine& engine) {
    if (pending_.empty()) return;
    // Taken out first: a callback may ask for more (a new load), which waits for a later frame.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        // Both conditions must hold, the later frame and the due time. The 1e-9 forgives rounding
        // when the clock lands on the due time.
        if (engine.frameCount() <= p.afterFrame || engine.time() + 1e-9 < p.dueTime) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due) p.callback();
}

// ---------------------------------------------------------------------------------------------------------
// NoAds and FailingAds

void NoAds::Initialize(InitializationCallback onComplete) {
    if (!onComplete) return;
    // Answered through Post rather than directly, so the caller's own call has returned before its
    // callback runs.
    Post([onComplete = std::move(onComplete)] { onComplete({kTurnedOff}); });
}

void NoAds::LoadRewardedAd(const std::string&, const AdRequest&, LoadCallback onLoaded) {
    if (!onLoaded) return;
    Post([onLoaded = std::move(onLoaded)] { onLoaded(nullptr, AdError{0, kTurnedOff}); });
}

void FailingAds::LoadRewardedAd(const std::string&, const AdRequest&, LoadCallback onLoaded) {
    if (!onLoaded) return;
    // Waits kAnswerSeconds before refusing, so the caller passes through a waiting state as it
    // does with a load that succeeds.
    Post(
        [onLoaded = std::move(onLoaded)] {
            onLoaded(nullptr, AdError{kNoFillCode, kNoFill});
        },
        kAnswerSeconds);
}

// ---------------------------------------------------------------------------------------------------------
// LocalAds

void LocalAds::Initialize(InitializationCallback onComplete) {
    if (!onComplete) return;
    Post([onComplete = std::move(onComplete)] { onComplete({"local advertising ready"}); });
}

void LocalAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    uint64_t id = NextAdId();
    Post(
        [this, id, adUnitId, onLoaded = std::move(onLoaded)] {
            // Recorded before the callback runs, so the callback can show the ad at once:
            // CanShowAd looks for the id here.
            loaded_.push_back(id);
            auto ad = std::make_shared<RewardedAd>(id, adUnitId,
                                                   AdResponseInfo{fmt::format("local-{}", id), "LocalAds"});
            if (onLoaded) onLoaded(std::move(ad), std::nullopt);
        },
        kLoadSeconds);
}

// Allows one card at a time, and only for an id still in loaded_. Watching to the end or Destroy
// removes the id; closing early does not, so such an ad can be shown again.
bool LocalAds::CanShowAd(const RewardedAd& ad) const {
    return !card_ && std::find(loaded_.begin(), loaded_.end(), ad.id()) != loaded_.end();
}

void LocalAds::Show(const std::shared_ptr<RewardedAd>& ad, RewardCallback onReward) {
    if (!ad || !CanShowAd(*ad)) {
        LogWarning("The advertisement cannot be shown now");
        return;
    }
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    // Kept here until the card reports, since the card itself holds only the id.
    showing_ = {ad->id(), std::move(onReward)};

    GameObject* card = nullptr;
    engine.Build([&] {
        card = GameObject::Create("AdCard");
        auto* canvas = card->AddComponent<Canvas>();
        canvas->sortingOrder = kCardSortingOrder;
        // The backdrop covers the whole screen and catches every click meant for what lies under it.
        GameObject* backdrop = GameObject::Create("Backdrop", card->transform());
        RectTransform::Of(backdrop)->Stretch();
        backdrop->AddComponent<Image>()->color = kBackdrop;

        GameObject* panel = MakeElement(card, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1100.0f});
        auto* panelImage = panel->AddComponent<Image>();
        panelImage->color = kPanel;
        panelImage->cornerRadius = 40.0f;
        MakeLabel(panel, "Title", {0.0f, 420.0f}, {800.0f, 120.0f}, "Advertisement", 72, kText, true);
        MakeLabel(panel, "Message", {0.0f, 80.0f}, {800.0f, 360.0f},
                  "Your advertisement could be here.\nWatch to the end to earn your reward.", 44, kTextDim,
                  false);
        Text* countdown = MakeLabel(panel, "Countdown", {0.0f, -300.0f}, {800.0f, 120.0f},
                                    CountdownText(kWatchSeconds), 64, kAmber, true);

        GameObject* close =
            MakeElement(card, "CloseButton", {1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f});
        auto* closeFace = close->AddComponent<Image>();
        closeFace->color = kAccent;
        closeFace->cornerRadius = 70.0f;
        Text* mark = MakeLabel(close, "Label", {0.0f, 0.0f}, {140.0f, 140.0f}, "X", 64, kAccentDark, true);
        RectTransform::Of(mark->gameObject())->Stretch();

        auto* script = card->AddComponent<LocalAdCard>();
        // weak_from_this needs the service to be owned by a shared_ptr, as MakeAds creates it;
        // otherwise this pointer is empty and the card's report goes nowhere.
        script->service = weak_from_this();
        script->adId = ad->id();
        script->shownAt = engine.time();
        script->countdown = countdown;
        auto* button = close->AddComponent<Button>();
        button->onClick = [script = Ref<LocalAdCard>(script)] {
            if (script) script->finish(false);
        };
        return card;
    });
    card_ = card;
}

GameObject* LocalAds::card() const { return card_.get(); }

void LocalAds::Destroy(const RewardedAd& ad) {
    // The id goes first, so the ad cannot be shown again whatever its card does. If it is the one
    // on screen, finish(false) takes the card away and leads to Closed, so no reward is paid.
    std::erase(loaded_, ad.id());
    if (card_ && showing_.adId == ad.id()) {
        if (auto* script = card_->GetComponent<LocalAdCard>()) script->finish(false);
    }
}

void LocalAds::Watched(uint64_t adId) {
    // Cleared before the reward callback runs, so the callback finds no card in the way and can
    // show another loaded ad.
    card_.reset();
    if (showing_.adId != adId) return;
    // Watched to the end: used up.
    std::erase(loaded_, adId);
    // The callback is moved out and showing_ reset before the call. If the callback shows another
    // ad, Show fills showing_ again, and a reset afterwards would wipe the new ad's reward.
    RewardCallback onReward = std::move(showing_.onReward);
    showing_ = {};
    if (onReward) onReward({kRewardType, kRewardAmount});
}

// Drops the reward callback without calling it. An id that does not match leaves the record in
// showing_ alone.
void LocalAds::Closed(uint64_t adId) {
    card_.reset();
    if (showing_.adId == adId) showing_ = {};
}

// ---------------------------------------------------------------------------------------------------------
// ScriptedAds

void ScriptedAds::Initialize(InitializationCallback onComplete) {
    calls.push_back("Initialize");
    initializations_.push_back(std::move(onComplete));
}

AdRequest ScriptedAds::BuildRequest() {
    calls.push_back("BuildRequest");
    return {};
}

void ScriptedAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
    calls.push_back("LoadRewardedAd " + adUnitId);
    // loads_ and loadUnits_ run in step: entries at the same position belong to one request, so
    // add to and remove from both together.
    loads_.push_back(std::move(onLoaded));
    loadUnits_.push_back(adUnitId);
}

bool ScriptedAds::CanShowAd(const RewardedAd& ad) const {
    calls.push_back("CanShowAd");
    return showable && std::find(destroyed_.begin(), destroyed_.end(), ad.id()) == destroyed_.end();
}

void ScriptedAds::Show(const std::shared_ptr<RewardedAd>& ad, RewardCallback onReward) {
    calls.push_back("Show");
    // Nothing appears on screen; the ad and callback are held for EarnReward, and a second Show
    // replaces both.
    shownAd_ = ad;
    onReward_ = std::move(onReward);
}

void ScriptedAds::Destroy(const RewardedAd& ad) {
    calls.push_back("Destroy");
    destroyed_.push_back(ad.id());
}

int ScriptedAds::Count(const std::string& call) const {
    // A call matches whole or when a space and its argument follow: "LoadRewardedAd" counts
    // "LoadRewardedAd unit" whatever the unit, but "Load" does not.
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c == call || c.starts_with(call + " "); }));
}

void ScriptedAds::CompleteInitialization() {
    // The list is taken away first, so a callback that calls Initialize again is kept for the next
    // completion instead of changing the list being walked.
    auto waiting = std::move(initializations_);
    initializations_.clear();
    for (auto& callback : waiting) {
        if (callback) callback({"scripted"});
    }
}

bool ScriptedAds::CompleteLoad() {
    if (loads_.empty()) return false;
    // Answers the oldest load first. Its entries leave both lists before the callback runs, so a
    // load asked for inside the callback simply joins the end.
    LoadCallback callback = std::move(loads_.front());
    std::string unit = loadUnits_.front();
    loads_.erase(loads_.begin());
    loadUnits_.erase(loadUnits_.begin());
    uint64_t id = NextAdId();
    if (callback)
        callback(std::make_shared<RewardedAd>(id, unit,
                                              AdResponseInfo{fmt::format("scripted-{}", id), "ScriptedAds"}),
                 std::nullopt);
    return true;
}

bool ScriptedAds::FailLoad(const std::string& message, int code) {
    if (loads_.empty()) return false;
    // Takes the oldest load, as CompleteLoad does, but uses up no ad id.
    LoadCallback callback = std::move(loads_.front());
    loads_.erase(loads_.begin());
    loadUnits_.erase(loadUnits_.begin());
    if (callback) callback(nullptr, AdError{code, message});
    return true;
}

bool ScriptedAds::EarnReward(const AdReward& reward) {
    if (!shownAd_ || !onReward_) return false;
    // The callback is kept, so calling this again pays the reward again for the same ad.
    onReward_(reward);
    return true;
}

// ---------------------------------------------------------------------------------------------------------

std::shared_ptr<AdsService> MakeAds(const std::string& mode) {
    if (mode == "local") return std::make_shared<LocalAds>();
    if (mode == "fail") return std::make_shared<FailingAds>();
    if (mode == "off") return std::make_shared<NoAds>();
    // An unknown mode gives null, so the caller must check before using the result.
    return nullptr;
}

}  // namespace engine
