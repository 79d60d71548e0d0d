/*
 * Passes each placement and each clean-up on to the ads system under its own name, and does
 * nothing when the container has no Ads.
 */
#include "listeners/InGameInterstitial.h"

#include "ads/Ads.h"
#include "platform/di/Container.h"

namespace blocks::listeners {

void InGameInterstitial::OnInject(const platform::Container& container) {
    LattisListener::OnInject(container);
    Ads = container.Find<ads::Ads>();
}

void InGameInterstitial::InsertCommand(const puzzle::InsertCommand&) {
    if (Ads) Ads->Interstitial(kPlayBlock);
}

void InGameInterstitial::OnCleanUp(const puzzle::CleanUpResult&) {
    if (Ads) Ads->Interstitial(kCleanLine);
}

}  // namespace blocks::listeners
