#pragma once
// The contract of one ad network adapter. The base answers "ready" and shows nothing; the
// adapters override what their network does. An adapter's name is the name of its object;
// analytics reports it as the network.
#include <string>

#include "ads/AdRequests.h"
#include "base/BaseBehaviour.h"
#include "platform/core/SceneObject.h"

namespace blocks::ads {

class AdNetwork : public base::BaseBehaviour {
public:
    virtual void Init() {}
    virtual void GDPRConsent() {}
    virtual bool InterstitialReady() { return true; }
    virtual void Interstitial(const ads::Interstitial& interstitial) { (void)interstitial; }
    virtual bool RewardedReady() { return true; }
    virtual void Rewarded(const RewardedRequest& rewarded) { (void)rewarded; }
    // The back key while this network's ad covers the game (closed where the network allows
    // it); false when none is shown.
    virtual bool TakeBackKey() { return false; }

    const std::string& Name() const { return Owner().Name(); }
};

}  // namespace blocks::ads
