#pragma once
// The rules on the stored ad counters: the session count and first start, the grace period
// after the first start, and the milestone rule shared by every counted event.
#include <cstdint>
#include <string_view>

#include "data/records/AdsRecords.h"

namespace blocks::analytics {
class Analytics;
}

namespace blocks::ads {

inline constexpr double kTicksPerDay = 864'000'000'000.0;

class UserAdsPolicy {
public:
    // Records the first start once and counts this start; saves UserAds.
    static void LogSession();
    // True while fewer days (fractional) than MasterAds.NoneInterstitial have passed since the
    // first start, on the registry's wall clock.
    static bool NoneInterstitial();

    // The milestone rule: advances one counter of UserAds (newgameCount, endgameCount,
    // interstitialCount_V2, rewardVideoCount); when its value before the advance is listed in
    // MasterAds.eventCounts, logs "{milestonePrefix}_{value}" without parameters. Saves UserAds.
    // Call it right after logging the counted main event ("new_game" -> "new_game").
    static void AdvanceCounter(int data::UserAds::*counter, std::string_view milestonePrefix,
                               analytics::Analytics* analytics);
};

}  // namespace blocks::ads
