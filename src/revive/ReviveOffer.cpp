/*
 * Grants or refuses one revive request; each grant uses up one of the offers the mode allows.
 */
#include "revive/ReviveOffer.h"

#include "log/Log.h"

namespace blocks::revive {

bool ReviveOffer::TryOffer(const puzzle::MasterMode& mode, const puzzle::GameArgument& argument,
                           const std::function<bool()>& rewardedReady) {
    if (!mode.Revive) {
        log::Debug("Revive Config Null");
        return false;
    }
    if (argument.tutorial) {
        log::Debug("Game Is Tutorial");
        return false;
    }
    const auto& revive = *mode.Revive;
    if (!revive.enable) {
        log::Debug("Revive disable");
        return false;
    }
    // With a count of 2 the first two requests can pass and the third is refused.
    if (_count >= revive.count) {
        log::Debug("Revive Count {} > reviveConfig.count {}", _count, revive.count);
        return false;
    }
    // Calling an empty std::function throws, so a missing callback is treated as not ready.
    if (!rewardedReady || !rewardedReady()) {
        log::Debug("Rewarded Note Ready");
        return false;
    }
    ++_count;
    return true;
}

}  // namespace blocks::revive
