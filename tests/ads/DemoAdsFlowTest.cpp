// Ads, the AdMob adapter and the demo network together, as the game runs them.
#include <gmock/gmock.h>

#include <thread>

#include "AdsTestSupport.h"
#include "ads/Ads.h"
#include "ads/AdsSystem.h"
#include "log/Log.h"
#include "platform/services/ads/DemoAdSdk.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::ads::testing {
namespace {

using ::testing::ElementsAre;
using platform::ads::DemoAdKind;

// Each test calls Start first; until then the SDK and both interface pointers are null. After that
// the frames of the engine drive loading, retries and closing.
class DemoAdsFlowTest : public AdsFixture {
protected:
    void Start(const std::string& interstitialUnit, const std::string& rewardedUnit) {
        // The ad unit ids and the placement are in the registry before the system is built and
        // told that the master data is loaded. The ids carry the demo behaviour, such as "fail-3"
        // or "delay-0.5".
        data::Data::Get<data::MasterAdmob>()->adunitInterstitial = interstitialUnit;
        data::Data::Get<data::MasterAdmob>()->adunitRewarded = rewardedUnit;
        data::MasterPlacementAds cleanLine;
        cleanLine.id = "clean_line";
        cleanLine.enable = true;
        cleanLine.interval = 1;
        data::Data::Alls<data::MasterPlacementAds>() = {cleanLine};

        sdk = std::make_unique<platform::ads::DemoAdSdk>(engine.Canvas());
        // The SDK and the dependency check are bound before the injection below, which hands them
        // to the components that ask for them.
        engine.Injector().Bind<platform::ads::AdSdk>(*sdk);
        engine.Injector().Bind<platform::ServiceDependencies>(dependencies);
        AdsSystem system = BuildAdsSystem(engine.Canvas());
        ads = &system.ads;
        videos = &system.rewardedVideos;
        engine.Injector().InjectInto(ads->Owner());
        ads->OnLoadMasterData();
        dependencies.Update();
    }
    // Shows a video through the revive's interface; what the request heard, and on which thread.
    void WatchVideo() {
        auto mainThread = std::this_thread::get_id();
        // Each callback adds its name, with "@other" behind it when it runs off the main thread. A
        // plain "reward" therefore also proves the thread.
        auto note = [this, mainThread](const char* what) {
            return [this, mainThread, what] {
                heard.push_back(std::string(what) + (std::this_thread::get_id() == mainThread ? "" : "@other"));
            };
        };
        videos->ShowRewarded(note("reward"), note("close"));
    }
    platform::SceneObject* Overlay() { return engine.Canvas().Find(platform::ads::kDemoAdOverlayName); }

    platform::LocalServiceDependencies dependencies;
    std::unique_ptr<platform::ads::DemoAdSdk> sdk;  // after the engine: it goes first
    Ads* ads = nullptr;
    AdsRewardedVideos* videos = nullptr;
    std::vector<std::string> heard;
};

TEST_F(DemoAdsFlowTest, AFailingInterstitialIsRetriedEveryTwoSecondsWithoutEverReachingThePlayer) {
    Start("demo-interstitial-fail-3-delay-0.5", "demo-rewarded");
    log::Capture capture;
    std::vector<std::int64_t> loadFrames;
    std::int64_t shownAt = -1;
    for (int frame = 0; frame < 600 && shownAt < 0; ++frame) {
        // The counter is read on both sides of the step, so a rise means that a load began in
        // exactly this frame.
        int loadsBefore = sdk->LoadsStarted(DemoAdKind::Interstitial);
        engine.Step();
        if (sdk->LoadsStarted(DemoAdKind::Interstitial) > loadsBefore) loadFrames.push_back(engine.Time().frameCount);
        // Asks in every frame, as an impatient game would, so the ad opens in the first frame it
        // can.
        ads->Interstitial("clean_line");
        if (Overlay()) shownAt = engine.Time().frameCount;
    }
    // each attempt: 0.5 s to fail, then 2 s before the next
    ASSERT_EQ(loadFrames.size(), 4u);
    // 30 frames until the failure and 120 of waiting make 150 between two loads.
    for (std::size_t i = 1; i < loadFrames.size(); ++i) EXPECT_EQ(loadFrames[i] - loadFrames[i - 1], 150) << i;
    // Three loads fail and the fourth succeeds, 30 frames after it began.
    EXPECT_EQ(shownAt, loadFrames.back() + 30);
    // One refusal for each frame before the one that shows the ad. Refusals must not count as
    // shown or send an event, hence the single count and the single event below.
    EXPECT_EQ(capture.Count("Ads not ready"), static_cast<std::size_t>(shownAt - 1));
    EXPECT_EQ(User().interstitialCount_V2, 1);
    EXPECT_THAT(recorder->events, ElementsAre("interstitial|network=admob|placement=clean_line"));
}

TEST_F(DemoAdsFlowTest, AWatchedDemoVideoRewardsOnTheMainThreadAndLoadsAgain) {
    Start("demo-interstitial", "demo-rewarded-delay-0.2-length-1");
    // The 0.2 s load takes 12 frames; 15 leave a small margin.
    engine.StepFrames(15);
    ASSERT_TRUE(videos->RewardedReady());

    WatchVideo();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(videos->RewardedReady());
    // The video runs 60 frames; the other 10 leave room for the events to reach the main thread.
    engine.StepFrames(70);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(heard, ElementsAre("reward", "close"));
    EXPECT_EQ(User().rewardVideoCount, 1);
    EXPECT_THAT(recorder->events, ElementsAre("rewarded_video|network=admob"));

    // The next load starts by itself, and its end must not call the callbacks of the finished
    // request again.
    engine.StepFrames(150);
    EXPECT_TRUE(videos->RewardedReady());
    EXPECT_THAT(heard, ElementsAre("reward", "close"));
}

TEST_F(DemoAdsFlowTest, AVideoClosedEarlyOnlyCloses) {
    Start("demo-interstitial", "demo-rewarded-delay-0.2-length-3");
    engine.StepFrames(15);
    WatchVideo();
    // 60 of the 180 frames of the video, so the tap below comes early.
    engine.StepFrames(60);
    auto at = engine.MainCamera().WorldToScreenPoint(
        Overlay()->Find(platform::ads::kDemoAdCloseButtonName)->WorldPosition());
    engine.PointerDown(at);
    engine.PointerUp(at);
    // Goes beyond the full length of the video, so a late reward would be heard, and leaves time
    // for the next load.
    engine.StepFrames(300);
    EXPECT_THAT(heard, ElementsAre("close"));
    EXPECT_TRUE(videos->RewardedReady());  // loaded again for the next offer
}

}  // namespace
}  // namespace blocks::ads::testing
