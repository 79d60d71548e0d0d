#pragma once
// What callers hand to Ads and Ads hands to the ad networks.
#include <functional>
#include <memory>
#include <string>

namespace blocks::ads {

// An interstitial asked for by a placement.
struct Interstitial {
    std::string placement;
};

// A rewarded video. OnReward runs when the player has earned the reward, OnClose when the video
// closes; either may be empty, and their order is the order the network reports them in. Both
// run on the main thread. The network that shows the video keeps the request until another one
// replaces it, so actions should not capture anything that may be gone by then without a check
// (a platform::Ref, a weak_ptr).
struct Rewarded {
    std::function<void()> OnReward;
    std::function<void()> OnClose;
};

using RewardedRequest = std::shared_ptr<Rewarded>;

}  // namespace blocks::ads
