#pragma once
// The revive's view of the advertising side, served by Ads: a component next to Ads, bound in
// the container as revive::IRewardedVideos.
#include <memory>
#include <utility>

#include "ads/Ads.h"
#include "base/BaseBehaviour.h"
#include "revive/RewardedVideos.h"

namespace blocks::ads {

class AdsRewardedVideos final : public base::BaseBehaviour, public revive::IRewardedVideos {
public:
    explicit AdsRewardedVideos(Ads& ads) : _ads(ads) {}

    bool RewardedReady() override { return _ads.RewardedReady(); }
    void ShowRewarded(std::function<void()> onReward, std::function<void()> onClose) override {
        auto request = std::make_shared<Rewarded>();
        request->OnReward = std::move(onReward);
        request->OnClose = std::move(onClose);
        _ads.Rewarded(request);
    }

private:
    Ads& _ads;
};

}  // namespace blocks::ads
