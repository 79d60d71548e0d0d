#pragma once
// The one place where the game asks for advertisements.
//
//   ads.Interstitial("clean_line");      // an interstitial, if the placement policy says so
//   ads.RewardedReady();                 // before offering a reward, and to enable a watch button
//   auto request = std::make_shared<ads::Rewarded>();
//   request->OnReward = ...; request->OnClose = ...;
//   ads.Rewarded(request);               // shown by the first network that has a video ready
//
// Interstitial policy, in order: the grace period after the first start, readiness of some
// network, the placement's switch, then its interval (shown on every interval-th eligible
// request). The first ready network in AdNetworks shows; counters and analytics follow.
//
// Composition: bind data::DataBehaviour (the loader's behaviour) and analytics::Analytics in the
// container before injecting; fill AdNetworks with the adapters, in order of preference. Once
// the data is loaded, the placements are built and every adapter is initialised. The revive
// reaches rewarded videos through AdsRewardedVideos (bound as revive::IRewardedVideos).
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "ads/AdRequests.h"
#include "data/records/AdsRecords.h"
#include "base/BaseBehaviour.h"
#include "gui/IBackKeyCover.h"
#include "platform/core/Object.h"

namespace blocks::analytics {
class Analytics;
}
namespace blocks::data {
class DataBehaviour;
}
namespace blocks::gui {
class GUI;
}

namespace blocks::ads {

// While an ad covers the game the back key is its own (the window manager asks Ads first).
class Ads : public base::BaseBehaviour, public gui::IBackKeyCover {
public:
    // The run-time state of one placement; in memory only.
    struct PlacementAds {
        data::MasterPlacementAds master;  // the record as it was when the placement was made
        int _count = 0;                   // eligible requests since the last show
    };

    // The adapters, in order of preference; set when the scene is built.
    std::vector<platform::Ref<AdNetwork>> AdNetworks;
    std::vector<PlacementAds> placements;

    void OnInject(const platform::Container& container) override;

    void Interstitial(const std::string& placementId);
    // Shows on the first ready network, without any policy.
    void Interstitial(const ads::Interstitial& interstitial);
    // Nothing happens (and no action ever runs) when no network has a video ready.
    void Rewarded(const RewardedRequest& rewarded);
    bool InterstitialReady() const;
    bool RewardedReady() const;
    PlacementAds* Find(const std::string& placementId);
    void OnLoadMasterData();

    bool IsMasterDataLoaded() const { return _masterDataLoaded; }
    // The first network whose ad is shown takes the press.
    bool TakeBackKey() override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Routine WaitForMasterData();
    PlacementAds& FindOrCreate(const std::string& placementId);

    data::DataBehaviour* _dataBehaviour = nullptr;
    analytics::Analytics* _analytics = nullptr;
    platform::Ref<gui::GUI> _gui;
    bool _masterDataLoaded = false;
};

}  // namespace blocks::ads
