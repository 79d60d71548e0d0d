#pragma once
// The advertising part of the start-up scene: an "Ads" object with Ads and the rewarded videos
// the revive uses, and one child per adapter, "admob" and "unity" (the names analytics reports).
// Only the AdMob adapter is in Ads.AdNetworks: the placeholder answers "rewarded ready" always
// and never rewards, so listing it would offer revives no video can grant.
//
// Before injecting into it, the container needs data::DataBehaviour, analytics::Analytics,
// platform::ads::AdSdk and platform::ServiceDependencies; bind Ads and
// revive::IRewardedVideos (rewardedVideos) for the rest of the game.
#include "ads/AdmobAdNetwork.h"
#include "ads/Ads.h"
#include "ads/AdsRewardedVideos.h"
#include "ads/VideoAdNetwork.h"
#include "platform/core/SceneObject.h"

namespace blocks::ads {

struct AdsSystem {
    Ads& ads;
    AdmobAdNetwork& admob;
    VideoAdNetwork& video;
    AdsRewardedVideos& rewardedVideos;
};

AdsSystem BuildAdsSystem(platform::SceneObject& parent);

}  // namespace blocks::ads
