#pragma once
// Advertising configuration and counters, and the consent record.
#include <cstdint>
#include <string>
#include <vector>

#include "data/json/Records.h"

namespace blocks::data {

// Consent notice: registered and stored like every user record, but carries nothing.
struct UserGDPR : IUserData {
    template <typename Visitor>
    void VisitJsonFields(Visitor&&) {}
};

// The second video network.
struct VideoAdSetting {
    std::string gameId;
    bool enable = false;
    BLOCKS_JSON_FIELDS(gameId, enable)
};

struct AdNetworkConfig {
    std::string name;
    bool enable = false;
    int order = 0;
    BLOCKS_JSON_FIELDS(name, enable, order)
};

struct MasterAds : IMasterData {
    int NoneInterstitial = 0;  // grace period in days since the first start
    VideoAdSetting unityAds;
    bool Alternate = false;
    std::vector<int> eventCounts;  // counter values that also log a milestone event
    std::vector<AdNetworkConfig> networks;
    BLOCKS_JSON_FIELDS(NoneInterstitial, unityAds, Alternate, eventCounts, networks)
};

// One interstitial placement, found by its id.
struct MasterPlacementAds : IMasterData, Multiable {
    bool enable = false;
    int interval = 0;  // shown on every interval-th eligible request; 0 and 1 mean every one
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, enable, interval)
};

struct MasterAdmob : IMasterData {
    std::string appId;
    std::string adunitInterstitial;
    std::string adunitRewarded;
    BLOCKS_JSON_FIELDS(appId, adunitInterstitial, adunitRewarded)
};

struct UserAds : IUserData {
    std::int64_t firstOpen = 0;  // ticks; 0 until the first start is recorded
    int sessionCount = 0;
    int newgameCount = 0;
    int endgameCount = 0;
    int interstitialCount_V2 = 0;
    int rewardVideoCount = 0;
    BLOCKS_JSON_FIELDS(firstOpen, sessionCount, newgameCount, endgameCount, interstitialCount_V2, rewardVideoCount)
};

}  // namespace blocks::data
