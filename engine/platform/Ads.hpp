#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class GameObject;

// What an advertising service says when it has started; the game ignores it.
struct AdInitializationStatus {
    std::string description;
};

// An ad request. The game asks with no options, so it carries none.
struct AdRequest {};

// Why a load failed.
struct AdError {
    int code = 0;
    std::string message;
};

// Where a loaded advertisement came from, as a service describes it.
struct AdResponseInfo {
    std::string responseId;
    std::string source;
};

// The reward a watched advertisement earns.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// A loaded rewarded advertisement as a service hands it out. The game holds it and asks the service about
// it; what it shows and whether it can still be shown is the service's business.
class RewardedAd {
public:
    RewardedAd(uint64_t id, std::string adUnitId, std::optional<AdResponseInfo> responseInfo)
        : id_(id), adUnitId_(std::move(adUnitId)), responseInfo_(std::move(responseInfo)) {}

    uint64_t id() const { return id_; }
    const std::string& adUnitId() const { return adUnitId_; }
    const std::optional<AdResponseInfo>& responseInfo() const { return responseInfo_; }

private:
    uint64_t id_;
    std::string adUnitId_;
    std::optional<AdResponseInfo> responseInfo_;
};

// The mobile advertising SDK as the game sees it: exactly the operations it needs to start the service
// and keep a rewarded advertisement ready. InitiializeAdMob starts it; RewardedAdScript loads, asks, shows
// and destroys. Callbacks arrive on the service's schedule, never inside the call that asked for them:
// from the end of a later frame, when the engine steps its frame services, or (for a reward) from the
// frame in which the advertisement has been watched. A callback should only store what it receives; the
// work it leads to belongs in a per-frame step. Installed with Engine::SetAds; LocalAds by default in the
// game, NoAds in a bare engine.
class AdsService : public FrameService {
public:
    using InitializationCallback = std::function<void(const AdInitializationStatus&)>;
    // The loaded advertisement or none, and the error or none.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    using RewardCallback = std::function<void(const AdReward&)>;

    AdsService();
    ~AdsService() override = default;

    // Starts the service; `onComplete` hears when it is ready.
    virtual void Initialize(InitializationCallback onComplete) = 0;
    // A request without options.
    virtual AdRequest BuildRequest() { return {}; }
    // Loads a rewarded advertisement for an ad unit; `onLoaded` hears the result later.
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback onLoaded) = 0;
    // Whether a loaded advertisement can be shown now.
    virtual bool CanShowAd(const RewardedAd& ad) const = 0;
    // Shows a loaded advertisement; `onReward` hears the reward if the player watches it to the end.
    virtual void Show(const std::shared_ptr<RewardedAd>& ad, RewardCallback onReward) = 0;
    // Lets go of a loaded advertisement; it can no longer be shown.
    virtual void Destroy(const RewardedAd& ad) = 0;
    // A load error and a loaded advertisement's response information as text (empty without one).
    virtual std::string Describe(const AdError& error) const;
    virtual std::string DescribeResponseInfo(const RewardedAd& ad) const;

    // Different for every service made in this process, so a caller can tell a service it already
    // started from a new one at the same address.
    uint64_t serial() const { return serial_; }

    // Delivers the callbacks that are due (the engine calls it at the end of every frame).
    void EndFrame(Engine& engine) override;

protected:
    // Delivers `callback` at the end of the first frame that is at least `delaySeconds` of game time from
    // now and not the frame running now.
    void Post(std::function<void()> callback, double delaySeconds = 0.0);
    // A fresh advertisement id.
    uint64_t NextAdId() { return ++lastAdId_; }

private:
    struct Pending {
        std::function<void()> callback;
        int64_t afterFrame;
        double dueTime;
    };
    std::vector<Pending> pending_;
    uint64_t serial_;
    uint64_t lastAdId_ = 0;
};

// Advertising turned off (--ads off, and a bare engine's default): it starts, and every load fails with
// "ads are turned off", so the game simply never offers one.
class NoAds : public AdsService {
public:
    void Initialize(InitializationCallback onComplete) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) override;
    bool CanShowAd(const RewardedAd&) const override { return false; }
    void Show(const std::shared_ptr<RewardedAd>&, RewardCallback) override {}
    void Destroy(const RewardedAd&) override {}
};

// A service that never has an advertisement (--ads fail): every load fails a moment later with a "no
// fill" error, as a real network does when it has nothing to show.
class FailingAds : public NoAds {
public:
    static constexpr double kAnswerSeconds = 0.3;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) override;
};

// The desktop's advertising (the default): loads succeed a moment later, and showing an advertisement
// puts a full-screen card over the game, "Advertisement" with a countdown of kWatchSeconds of game time
// and a close button. At zero the card closes itself and the reward ("Reward", 1) is earned; closed early
// it earns nothing and the advertisement can be shown again. The card's canvas lies above every other
// and its backdrop catches every click, so nothing under it can be pressed while it shows. It is made of
// ordinary objects ("AdCard", its "CloseButton"), so headless runs and tests can press it too. The card
// reports back only to a service owned by a shared_ptr (as Engine::SetAds takes it).
class LocalAds : public AdsService, public std::enable_shared_from_this<LocalAds> {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kWatchSeconds = 5.0;
    static constexpr int kCardSortingOrder = 30000;
    static constexpr const char* kRewardType = "Reward";
    static constexpr double kRewardAmount = 1.0;

    void Initialize(InitializationCallback onComplete) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) override;
    bool CanShowAd(const RewardedAd& ad) const override;
    void Show(const std::shared_ptr<RewardedAd>& ad, RewardCallback onReward) override;
    void Destroy(const RewardedAd& ad) override;

    // The card on show, or nullptr.
    GameObject* card() const;

    // --- for the card ---
    // The card has counted down to zero: the advertisement is used up and its reward earned.
    void Watched(uint64_t adId);
    // The card went away before the end (closed, or its scene unloaded).
    void Closed(uint64_t adId);

private:
    struct Shown {
        uint64_t adId = 0;
        RewardCallback onReward;
    };
    std::vector<uint64_t> loaded_;  // loaded, not destroyed, not yet watched to the end
    Ref<GameObject> card_;
    Shown showing_;
};

// For tests: records every call and lets the test answer by hand, in whatever order it likes.
class ScriptedAds : public AdsService {
public:
    // Every call in order: "Initialize", "BuildRequest", "LoadRewardedAd <unit>", "CanShowAd", "Show",
    // "Destroy".
    mutable std::vector<std::string> calls;
    // What CanShowAd answers for an advertisement that has not been destroyed.
    bool showable = true;

    void Initialize(InitializationCallback onComplete) override;
    AdRequest BuildRequest() override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) override;
    bool CanShowAd(const RewardedAd& ad) const override;
    void Show(const std::shared_ptr<RewardedAd>& ad, RewardCallback onReward) override;
    void Destroy(const RewardedAd& ad) override;

    // How many calls of a kind were made ("LoadRewardedAd" counts every unit).
    int Count(const std::string& call) const;
    // Answers the pending initialisations.
    void CompleteInitialization();
    // Answers the oldest pending load with a new advertisement; false when none is pending.
    bool CompleteLoad();
    // Answers the oldest pending load with an error; false when none is pending.
    bool FailLoad(const std::string& message, int code = 3);
    // The advertisement last shown reports its reward; false when nothing was shown.
    bool EarnReward(const AdReward& reward = {"Reward", 1.0});
    // The advertisement last shown, or nullptr.
    const std::shared_ptr<RewardedAd>& lastShown() const { return shownAd_; }

private:
    std::vector<InitializationCallback> initializations_;
    std::vector<LoadCallback> loads_;
    std::vector<std::string> loadUnits_;
    std::vector<uint64_t> destroyed_;
    std::shared_ptr<RewardedAd> shownAd_;
    RewardCallback onReward_;
};

// The service for a --ads mode ("local", "fail" or "off"); nullptr for any other name.
std::shared_ptr<AdsService> MakeAds(const std::string& mode);

}  // namespace engine
