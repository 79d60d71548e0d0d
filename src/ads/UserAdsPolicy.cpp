/*
 * Keeps the stored ad counters and tells whether the opening period without interstitials still
 * lasts. LogSession has to come first in a fresh store: it sets the firstOpen that
 * NoneInterstitial measures from, and a firstOpen of 0 would count from tick zero. Both updating
 * methods save the record themselves, or only log an error when there is none.
 */
#include "ads/UserAdsPolicy.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "analytics/Analytics.h"
#include "data/Data.h"
#include "log/Log.h"

namespace blocks::ads {

namespace {

data::UserAds* StoredUserAds() {
    auto* user = data::Data::Get<data::UserAds>();
    if (!user) log::Error("Not found type UserAds");
    return user;
}

// Counters stop at their maximum: a long life, or a damaged store, never wraps them.
int CountedOnce(int counter) { return counter == std::numeric_limits<int>::max() ? counter : counter + 1; }

}  // namespace

void UserAdsPolicy::LogSession() {
    auto* user = StoredUserAds();
    if (!user) return;
    // Zero means no start recorded yet; later starts keep the first time.
    if (user->firstOpen == 0) user->firstOpen = data::Data::Clock().Now();
    user->sessionCount = CountedOnce(user->sessionCount);
    data::Save(*user);
}

bool UserAdsPolicy::NoneInterstitial() {
    auto* user = data::Data::Get<data::UserAds>();
    auto* master = data::Data::Get<data::MasterAds>();
    // With either record absent, no grace period applies.
    if (!user || !master) return false;
    // Fractions count: 1,296,000,000,000 ticks are 1.5 days, still inside a limit of 2, while
    // exactly 2.0 is outside.
    double days = static_cast<double>(data::Data::Clock().Now() - user->firstOpen) / kTicksPerDay;
    return days < static_cast<double>(master->NoneInterstitial);
}

void UserAdsPolicy::AdvanceCounter(int data::UserAds::*counter, std::string_view milestonePrefix,
                                   analytics::Analytics* analytics) {
    auto* user = StoredUserAds();
    if (!user) return;
    int before = user->*counter;
    if (before == std::numeric_limits<int>::max()) return;  // at its maximum: no advance, no milestone
    user->*counter = CountedOnce(before);
    auto* master = data::Data::Get<data::MasterAds>();
    // Compares the value before the advance: with 10 listed, the event that moves the counter from
    // 10 to 11 logs "new_game_10".
    bool milestone = master && std::find(master->eventCounts.begin(), master->eventCounts.end(), before) != master->eventCounts.end();
    if (milestone && analytics) analytics->LogEvent(fmt::format("{}_{}", milestonePrefix, before));
    data::Save(*user);
}

}  // namespace blocks::ads
