/*
 * Chooses an ad network for each request and limits how often each placement shows an
 * interstitial. After start-up a routine waits for master data, then builds the placement list and
 * initialises the networks. Requests go to the first network in AdNetworks that is ready, so list
 * order is priority, and a shown ad is logged and counted. Interstitials asked for by placement id
 * must first pass the user's policy, the readiness check and the placement's own settings.
 */
#include "ads/Ads.h"

#include "ads/UserAdsPolicy.h"
#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "gui/GUI.h"
#include "log/Log.h"
#include "platform/di/Container.h"

namespace blocks::ads {

void Ads::OnInject(const platform::Container& container) {
    _dataBehaviour = container.Find<data::DataBehaviour>();
    _analytics = container.Find<analytics::Analytics>();
    // Injection may happen more than once; comparing with the current GUI avoids registering this
    // object twice as a cover.
    if (auto* gui = container.Find<gui::GUI>(); gui && gui != _gui.Get()) {
        _gui = gui;
        gui->AddBackKeyCover(*this);
    }
}

void Ads::OnDestroy() {
    if (auto* gui = _gui.Get()) gui->RemoveBackKeyCover(*this);
}

void Ads::OnStart() { StartRoutine(WaitForMasterData()); }

// The first network to take the key ends the search, so one press closes at most one ad. Empty
// entries are skipped.
bool Ads::TakeBackKey() {
    for (std::size_t i = 0, count = AdNetworks.size(); i < count; ++i) {
        if (auto* network = AdNetworks[i].Get(); network && network->TakeBackKey()) return true;
    }
    return false;
}

platform::Routine Ads::WaitForMasterData() {
    co_await platform::NextFrame{};
    if (!_dataBehaviour) log::Error("Ads: no DataBehaviour bound; ads stay off");
    // Without a DataBehaviour this stays false, so the routine never gets past the wait and no
    // network is initialised.
    auto loaded = [this] { return _dataBehaviour && _dataBehaviour->IsLoaded(); };
    if (!loaded()) co_await platform::WaitUntil{loaded};
    OnLoadMasterData();
}

void Ads::OnLoadMasterData() {
    // Rebuilding the list starts every placement's count at 0. It is filled before the networks
    // are initialised.
    placements.clear();
    for (const auto& record : data::Data::Alls<data::MasterPlacementAds>()) placements.push_back({record, 0});
    for (std::size_t i = 0, count = AdNetworks.size(); i < count; ++i) {
        if (auto* network = AdNetworks[i].Get()) network->Init();
    }
    UserAdsPolicy::LogSession();
    _masterDataLoaded = true;
}

void Ads::Interstitial(const std::string& placementId) {
    if (UserAdsPolicy::NoneInterstitial()) {
        log::Debug("None Interstitial");
        return;
    }
    // Tested before counting, so a request made while no ad is ready does not advance the
    // placement's interval.
    if (!InterstitialReady()) {
        log::Debug("Ads not ready");
        return;
    }
    PlacementAds& placement = FindOrCreate(placementId);
    if (!placement.master.enable) {
        log::Debug("Placement {} disable setting", placementId);
        return;
    }
    // With an interval of 3, the first two requests only count and the third shows an ad and
    // resets the count to 0. An interval of 1 or less shows one on every request.
    placement._count += 1;
    if (placement._count < placement.master.interval) return;
    placement._count = 0;
    log::Debug("Placement {} Show", placementId);
    Interstitial(ads::Interstitial{placementId});
}

// Shows on one network only; when none is ready nothing is logged or counted. Analytics is
// optional.
void Ads::Interstitial(const ads::Interstitial& interstitial) {
    for (std::size_t i = 0, count = AdNetworks.size(); i < count; ++i) {
        AdNetwork* network = AdNetworks[i].Get();
        if (!network || !network->InterstitialReady()) continue;
        network->Interstitial(interstitial);
        if (_analytics) {
            _analytics->LogEvent("interstitial", {{"network", network->Name()}, {"placement", interstitial.placement}});
        }
        UserAdsPolicy::AdvanceCounter(&data::UserAds::interstitialCount_V2, "interstitial", _analytics);
        return;
    }
}

// When no network is ready this returns without running OnReward or OnClose, so callers should
// check RewardedReady first.
void Ads::Rewarded(const RewardedRequest& rewarded) {
    auto networks = AdNetworks;  // a network may change the list while it shows
    for (auto& entry : networks) {
        AdNetwork* network = entry.Get();
        if (!network || !network->RewardedReady()) continue;
        network->Rewarded(rewarded);
        if (_analytics) _analytics->LogEvent("rewarded_video", {{"network", network->Name()}});
        UserAdsPolicy::AdvanceCounter(&data::UserAds::rewardVideoCount, "reward_video", _analytics);
        return;
    }
}

bool Ads::InterstitialReady() const {
    for (std::size_t i = 0, count = AdNetworks.size(); i < count; ++i) {
        if (auto* network = AdNetworks[i].Get(); network && network->InterstitialReady()) return true;
    }
    return false;
}

bool Ads::RewardedReady() const {
    for (std::size_t i = 0, count = AdNetworks.size(); i < count; ++i) {
        if (auto* network = AdNetworks[i].Get(); network && network->RewardedReady()) return true;
    }
    return false;
}

// The pointer leads into placements, so do not keep it across a call that adds to or clears the
// list.
Ads::PlacementAds* Ads::Find(const std::string& placementId) {
    for (auto& placement : placements) {
        if (placement.master.id == placementId) return &placement;
    }
    return nullptr;
}

// The new entry is stored, so its count carries over to later requests for the same id.
Ads::PlacementAds& Ads::FindOrCreate(const std::string& placementId) {
    if (auto* found = Find(placementId)) return *found;
    // a placement added to master data after start-up, or a switched-off default for an unknown id
    placements.push_back({data::Data::Get<data::MasterPlacementAds>(placementId), 0});
    return placements.back();
}

}  // namespace blocks::ads
