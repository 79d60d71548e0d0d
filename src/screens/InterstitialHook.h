#pragma once
// Where the dialogs offer an interstitial advertisement by placement id. The advertising
// subsystem decides whether one is shown; without it the offer is only logged.
#include <functional>
#include <string>

namespace blocks::platform {
class Container;
}

namespace blocks::screens {

using InterstitialHook = std::function<void(const std::string& placement)>;

void OfferInterstitial(const InterstitialHook& hook, const std::string& placement);

// Offers to the advertising subsystem bound in the container; empty when none is bound.
InterstitialHook InterstitialsOf(const platform::Container& container);

}  // namespace blocks::screens
