#pragma once
// A placeholder for a direct connection to the second video network: it initialises nothing,
// never has an interstitial, always answers "rewarded ready" and keeps the request without
// showing anything or running its actions. Listed before the AdMob adapter, it takes every
// rewarded request.
#include "ads/AdNetwork.h"

namespace blocks::ads {

class VideoAdNetwork : public AdNetwork {
public:
    void Init() override;
    bool InterstitialReady() override { return false; }
    void Interstitial(const ads::Interstitial&) override { InterstitialReady(); }
    bool RewardedReady() override { return true; }
    void Rewarded(const RewardedRequest& rewarded) override { currentRewarded = rewarded; }

    const RewardedRequest& CurrentRewarded() const { return currentRewarded; }

private:
    RewardedRequest currentRewarded;
};

}  // namespace blocks::ads
