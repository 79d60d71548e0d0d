/*
 * Routes an interstitial offer to a hook, or to the debug log when the hook is empty.
 * InterstitialsOf builds the hook around a raw Ads pointer, so the subsystem must outlive it.
 */
#include "screens/InterstitialHook.h"

#include "ads/Ads.h"
#include "log/Log.h"
#include "platform/di/Container.h"

namespace blocks::screens {

void OfferInterstitial(const InterstitialHook& hook, const std::string& placement) {
    if (hook) {
        hook(placement);
        return;
    }
    log::Debug("Interstitial placement {} offered (no advertising)", placement);
}

InterstitialHook InterstitialsOf(const platform::Container& container) {
    ads::Ads* ads = container.Find<ads::Ads>();
    if (!ads) return {};
    return [ads](const std::string& placement) { ads->Interstitial(placement); };
}

}  // namespace blocks::screens
