// The back key while an ad covers the game belongs to the ad: it closes the ad, and the window
// under it hears nothing of the press.
#include <gtest/gtest.h>

#include <ostream>

#include "../boot/AppFixture.h"
#include "board_view/LattisView.h"
#include "data/records/AdsRecords.h"
#include "platform/services/ads/DemoAdOverlay.h"
#include "platform/ui/Controls.h"
#include "revive/ReviveDialog.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

namespace blocks::ads {
namespace {

using platform::ads::DemoAdKind;
using platform::ads::DemoAdOverlay;

class BackKeyUnderAds : public boot::testing::AppTest, public ::testing::WithParamInterface<DemoAdKind> {
protected:
    // A player past the grace period for interstitials.
    void SeasonedPlayer() {
        ReturningPlayer();
        StoreBeforeStart("Fundamental_Ads_UserAds", R"({"firstOpen": 1, "sessionCount": 10})");
    }
    DemoAdOverlay* ShownAd() {
        platform::SceneObject* overlay = Find(platform::ads::kDemoAdOverlayName);
        return overlay ? overlay->GetComponent<DemoAdOverlay>() : nullptr;
    }
    bool InRevive() { return Running() && Running()->CurrentState() == Running()->revive.get(); }
    bool InPlaying() { return Running() && Running()->CurrentState() == Running()->playing.get(); }

    // An interstitial over the game: the second resume from the pause menu shows one.
    void CoverTheGameWithAnInterstitial() {
        ASSERT_NE(WaitShown<screens::Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_classic");
        ASSERT_TRUE(StepUntil([this] { return InPlaying(); }));
        Frames(90);  // the interstitial has loaded
        for (int resume = 0; resume < 2 && !ShownAd(); ++resume) {
            Back();
            ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
            Back();
            ASSERT_TRUE(WaitGone<screens::MenuInGame>());
        }
        ASSERT_NE(ShownAd(), nullptr);
        ASSERT_EQ(ShownAd()->Kind(), DemoAdKind::Interstitial);
    }
    // The rewarded video for the revive over the revive dialog.
    void CoverTheReviveDialogWithItsVideo() {
        ASSERT_NE(WaitShown<screens::Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_classic");
        ASSERT_TRUE(StepUntil([this] { return InPlaying(); }));
        Shown<screens::Game>()->EndGameOutOfMove();
        ASSERT_TRUE(StepUntil([this] { return InRevive(); }));
        revive::ReviveDialog* offer = WaitShown<revive::ReviveDialog>();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(StepUntil([offer] { return offer->btnWatchAd->interactable; }));
        Tap(offer->btnWatchAd->Owner());
        ASSERT_NE(ShownAd(), nullptr);
        ASSERT_EQ(ShownAd()->Kind(), DemoAdKind::Rewarded);
    }
};

TEST_P(BackKeyUnderAds, ClosesTheAdAndReachesNoWindow) {
    SeasonedPlayer();
    demoAds = "delay-0.5,rewarded:length-30";
    Start();
    const bool interstitial = GetParam() == DemoAdKind::Interstitial;
    if (interstitial) {
        CoverTheGameWithAnInterstitial();
    } else {
        CoverTheReviveDialogWithItsVideo();
    }
    if (HasFatalFailure()) return;
    const int videos = data::Data::Get<data::UserAds>()->rewardVideoCount;

    Back();
    EXPECT_EQ(ShownAd(), nullptr) << "the ad is closed";
    Frames(30);
    EXPECT_EQ(Shown<screens::MenuInGame>(), nullptr) << "no pause menu behind the ad";
    if (interstitial) {
        EXPECT_TRUE(InPlaying());
    } else {
        EXPECT_NE(Shown<revive::ReviveDialog>(), nullptr) << "the offer stands: closing early declines nothing";
        EXPECT_TRUE(InRevive()) << "and grants nothing";
        EXPECT_EQ(data::Data::Get<data::UserAds>()->rewardVideoCount, videos);
    }

    Back();  // with the ad gone, the press is the window's again
    if (interstitial) {
        EXPECT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    } else {
        EXPECT_TRUE(WaitGone<revive::ReviveDialog>());
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, BackKeyUnderAds, ::testing::Values(DemoAdKind::Interstitial, DemoAdKind::Rewarded),
                         [](const auto& info) {
                             return std::string(info.param == DemoAdKind::Interstitial ? "Interstitial" : "RewardedVideo");
                         });

}  // namespace
}  // namespace blocks::ads
