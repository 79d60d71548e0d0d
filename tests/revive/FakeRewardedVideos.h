#pragma once
// A rewarded-video network under the test's control: the test decides when (and whether) it
// answers.
#include <functional>
#include <utility>

#include "revive/RewardedVideos.h"

namespace blocks::revive::testing {

class FakeRewardedVideos final : public IRewardedVideos {
public:
    explicit FakeRewardedVideos(bool readyAtStart) : ready(readyAtStart) {}

    bool ready;
    int shown = 0;
    std::function<void()> onReward, onClose;

    bool RewardedReady() override { return ready; }
    void ShowRewarded(std::function<void()> reward, std::function<void()> close) override {
        ++shown;
        onReward = std::move(reward);
        onClose = std::move(close);
    }
    void WatchToTheEnd() {
        onReward();
        onClose();
    }
};

}  // namespace blocks::revive::testing
