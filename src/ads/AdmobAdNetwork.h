#pragma once
// The AdMob adapter: keeps one interstitial and the shared rewarded video loaded through the ad
// SDK, shows them when Ads asks, and hands the video's reward and close to the request.
//
// SDK events may arrive on any thread; their handlers only post an action to the adapter's
// locked queue, which is run on the main thread at the next per-frame tick. A failed load is
// retried after 2 s, a closed interstitial replaced after 0.5 s, and the video reloaded 2 s
// after each reward and each close.
//
// Composition: bind platform::ads::AdSdk and platform::ServiceDependencies (the analytics
// client's dependency check, which gates initialisation) before injecting. Handlers left with
// the SDK after the adapter is gone find no queue and do nothing; the SDK must outlive the
// interstitial object the adapter holds (the demo network does not need to).
#include <memory>

#include "ads/AdNetwork.h"
#include "data/records/AdsRecords.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/routine/Routine.h"
#include "platform/services/ads/AdSdk.h"

namespace blocks::platform {
class ServiceDependencies;
}

namespace blocks::ads {

class AdmobAdNetwork : public AdNetwork {
public:
    AdmobAdNetwork();
    ~AdmobAdNetwork() override;

    void OnInject(const platform::Container& container) override;

    void Init() override;
    void GDPRConsent() override;
    bool InterstitialReady() override;
    void Interstitial(const ads::Interstitial& interstitial) override;
    bool RewardedReady() override;
    void Rewarded(const RewardedRequest& rewarded) override;
    bool TakeBackKey() override { return _sdk && _sdk->OnBackKey(); }

    void RequestInterstitial();
    void RequestRewardBasedVideo();
    platform::ads::AdRequest CreateAdRequest() const { return {}; }
    // Safe from any thread; an empty action is dropped.
    void QueueOnMainThread(std::function<void()> action);
    // The registry's record (defaults when the registry has none).
    const data::MasterAdmob& MasterAdmob() const;

    bool IsInitialized() const { return rewardBasedVideo != nullptr; }

protected:
    void OnUpdate(const platform::FrameTime& time) override;

private:
    platform::Routine Initialise();
    platform::Routine Routine_RequestInterstitial(double delayTime);
    platform::Routine Routine_RequestRewarded(double delayTime);
    platform::ads::InterstitialEvents InterstitialHandlers();
    platform::ads::RewardedVideoEvents RewardedHandlers();
    // A handler for an SDK thread that posts `action` to this adapter's queue while it exists.
    std::function<void()> Posting(std::function<void()> action);
    void OnRewardedClosed();
    void OnRewardedEarned();
    void InterstitialLoadFailed(const std::string& message);
    void RewardedLoadFailed(const std::string& message);

    std::unique_ptr<platform::ads::InterstitialAd> interstitial;
    platform::ads::RewardedVideoAd* rewardBasedVideo = nullptr;
    RewardedRequest currentRewarded;
    platform::ads::AdSdk* _sdk = nullptr;
    platform::ServiceDependencies* _firebase = nullptr;
    // Shared with the handlers the SDK holds, so a late event after this adapter is gone finds
    // no queue and is dropped.
    std::shared_ptr<platform::MainThreadQueue> queueOnMainThead;
};

}  // namespace blocks::ads
