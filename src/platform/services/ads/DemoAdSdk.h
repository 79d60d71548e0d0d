#pragma once
// The demo ad network behind the ad SDK interface, so every ad flow of the game runs here for
// real: loads complete after a delay on the frame clock (or fail, or never complete, as the
// ad-unit id or the overrides say, see DemoAdSettings.h), a shown ad is drawn by the network
// itself on top of everything, and every event is delivered from the network's own thread
// (in the browser, on its one thread, after the call that caused it).
//
// The network ticks on a "DemoAdNetwork" object it adds under the canvas. It must outlive the
// interstitial objects it hands out; it does not need to outlive the scene.
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ads/AdSdk.h"
#include "platform/services/ads/DemoAdOverlay.h"
#include "platform/services/ads/DemoAdSettings.h"
#include "platform/services/ads/EventWorker.h"

namespace blocks::platform::ads {

class DemoAdSdk final : public AdSdk {
public:
    explicit DemoAdSdk(SceneObject& canvas, DemoAdOverrides overrides = {});
    ~DemoAdSdk() override;
    DemoAdSdk(const DemoAdSdk&) = delete;
    DemoAdSdk& operator=(const DemoAdSdk&) = delete;

    void SetPauseAppOnBackground(bool pause) override { _pauseOnBackground = pause; }
    void Initialize(std::function<void()> onComplete) override;
    RewardedVideoAd& RewardedVideo() override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    void SetMediationConsent(bool consent) override { _mediationConsent = consent; }
    // Both demo ads have a close button, so the back key closes either (a video without reward).
    bool OnBackKey() override;

    // --- for tests and the built-in player ---
    bool IsInitialized() const { return _initialized; }
    bool MediationConsent() const { return _mediationConsent; }
    // The ad on screen, or null.
    DemoAdOverlay* ShownAd() const { return _overlay.Get(); }
    std::thread::id EventThread() const { return _worker.ThreadId(); }
    int LoadsStarted(DemoAdKind kind) const { return _loadsStarted[Index(kind)]; }

    // One frame of the network: finished loads, then the events of the frame go out.
    void Tick(double now);

    struct Slot;

private:
    friend class DemoInterstitialAd;
    friend class DemoRewardedVideoAd;

    static int Index(DemoAdKind kind) { return kind == DemoAdKind::Interstitial ? 0 : 1; }
    void StartLoad(const std::shared_ptr<Slot>& slot);
    void Show(const std::shared_ptr<Slot>& slot);
    void FinishShow(const std::shared_ptr<Slot>& slot, bool rewardGranted);
    void CompleteLoad(Slot& slot, const std::shared_ptr<Slot>& shared);
    template <class Handler, class... Args>
    void Emit(const std::shared_ptr<Slot>& slot, Handler Slot::*handler, Args... args);
    double Now() const;

    SceneObject& _canvas;
    DemoAdOverrides _overrides;
    EventWorker _worker;
    Ref<SceneObject> _host;
    Ref<DemoAdOverlay> _overlay;
    std::shared_ptr<Slot> _rewardedSlot;
    std::unique_ptr<RewardedVideoAd> _rewarded;
    std::vector<std::shared_ptr<Slot>> _loading;
    std::map<std::string, int> _failuresSoFar;  // by kind and ad unit
    std::vector<std::function<void()>> _outgoing;
    std::vector<std::function<void()>> _delivering;
    int _loadsStarted[2] = {0, 0};
    bool _initialized = false;
    bool _mediationConsent = false;
    bool _pauseOnBackground = false;
};

}  // namespace blocks::platform::ads
