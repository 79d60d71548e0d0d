#pragma once
// The ad SDK as the game uses it: initialisation, the consent flag of the mediated video
// network, one shared rewarded-video object and fresh interstitial objects, each with loading,
// readiness, showing and events. Events may arrive on any thread; everything else is called
// on the main thread. An ad covers the game while it is shown; the SDK draws it itself.
#include <functional>
#include <memory>
#include <string>

namespace blocks::platform::ads {

// A default request: no targeting, no extras.
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0;
};

struct InterstitialEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

struct RewardedVideoEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onStarted;
    std::function<void(const Reward& reward)> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

// One interstitial; destroying the object releases it and stops its events.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Subscribe(InterstitialEvents events) = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The SDK's one rewarded-video object for the whole app.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void Subscribe(RewardedVideoEvents events) = 0;
    virtual void Load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void SetPauseAppOnBackground(bool pause) = 0;
    // Starts the SDK; `onComplete` may run on any thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // Consent flag of the video network mediated by the SDK.
    virtual void SetMediationConsent(bool consent) = 0;
    // The back key while an ad of the SDK covers the game: the ad closes where its network
    // allows closing, otherwise nothing happens. False when no ad is shown: the press is the
    // game's.
    virtual bool OnBackKey() { return false; }
};

}  // namespace blocks::platform::ads
