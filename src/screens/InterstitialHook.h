#pragma once
// Where the dialogs offer an interstitial advertisement by placement id. The advertising
// subsystem decides whether one is shown; until it is part of the game the offer is only
// logged.
#include <functional>
#include <string>

namespace blocks::screens {

using InterstitialHook = std::function<void(const std::string& placement)>;

void OfferInterstitial(const InterstitialHook& hook, const std::string& placement);

}  // namespace blocks::screens
