#include "screens/InterstitialHook.h"

#include "log/Log.h"

namespace blocks::screens {

void OfferInterstitial(const InterstitialHook& hook, const std::string& placement) {
    if (hook) {
        hook(placement);
        return;
    }
    log::Debug("Interstitial placement {} offered (no advertising yet)", placement);
}

}  // namespace blocks::screens
