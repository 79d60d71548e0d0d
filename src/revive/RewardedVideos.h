#pragma once
// What the revive needs of the advertising side: whether a rewarded video is ready, and
// showing one. `onReward` runs when the player has earned the reward, `onClose` when the video
// has closed (with or without a reward); both on the main thread, possibly long after the call,
// and possibly never when the network fails.
#include <functional>

namespace blocks::revive {

class IRewardedVideos {
public:
    virtual ~IRewardedVideos() = default;
    virtual bool RewardedReady() = 0;
    virtual void ShowRewarded(std::function<void()> onReward, std::function<void()> onClose) = 0;
};

}  // namespace blocks::revive
