/*
 * Puts the two ad components on one "Ads" object and each adapter on its own child, then returns
 * references to components those scene objects hold, so they must not outlive them.
 */
#include "ads/AdsSystem.h"

namespace blocks::ads {

AdsSystem BuildAdsSystem(platform::SceneObject& parent) {
    platform::SceneObject& object = parent.CreateChild("Ads");
    auto& ads = object.AddComponent<Ads>();
    auto& rewardedVideos = object.AddComponent<AdsRewardedVideos>(ads);
    auto& admob = object.CreateChild("admob").AddComponent<AdmobAdNetwork>();
    auto& video = object.CreateChild("unity").AddComponent<VideoAdNetwork>();
    ads.AdNetworks.push_back(&admob);
    return {ads, admob, video, rewardedVideos};
}

}  // namespace blocks::ads
