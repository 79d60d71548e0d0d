/*
 * Drives the Admob adapter against a fake SDK that records calls and lets the test decide when
 * something loads, fails, closes or pays a reward. Events are fired from a separate thread that is
 * joined at once, so the adapter has queued its work by then but runs it only when the engine
 * steps. The expected times are therefore counted in frames: one for the hand-off, plus 120 for a
 * two-second delay or 30 for half a second. Initialise must come before tests that need ads,
 * because the adapter creates and loads nothing until the dependency check has answered. The last
 * test covers the plain video network, which needs no SDK.
 */
#include "ads/AdmobAdNetwork.h"

#include <gmock/gmock.h>

#include <thread>

#include "AdsTestSupport.h"
#include "ads/Ads.h"
#include "ads/VideoAdNetwork.h"
#include "../platform/Harness.h"
#include "log/Log.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::ads::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An SDK that notes every call with the frame it came in and hands its event handlers to the
// test, which fires them from threads of its own.
class FakeAdSdk final : public platform::ads::AdSdk {
public:
    explicit FakeAdSdk(platform::Engine& engine) : _engine(engine), rewarded(*this) {}

    // Nothing here changes by itself: loading is only noted, and the test sets loaded and fires
    // the events when it wants an outcome.
    class FakeInterstitial final : public platform::ads::InterstitialAd {
    public:
        FakeInterstitial(FakeAdSdk& sdk, int number) : _sdk(sdk), number(number) {}
        ~FakeInterstitial() override {
            _sdk.Note("destroy#" + std::to_string(number));
            // A newer interstitial may already be current when an old one is destroyed, so the
            // pointer is cleared only if it still names this object.
            if (_sdk.current == this) _sdk.current = nullptr;
        }
        void Subscribe(platform::ads::InterstitialEvents subscribed) override { events = std::move(subscribed); }
        void Load(const platform::ads::AdRequest&) override { _sdk.Note("load#" + std::to_string(number)); }
        bool IsLoaded() const override { return loaded; }
        void Show() override { _sdk.Note("show#" + std::to_string(number)); }

        platform::ads::InterstitialEvents events;
        bool loaded = false;

    private:
        FakeAdSdk& _sdk;
        int number;
    };

    class FakeRewarded final : public platform::ads::RewardedVideoAd {
    public:
        explicit FakeRewarded(FakeAdSdk& sdk) : _sdk(sdk) {}
        void Subscribe(platform::ads::RewardedVideoEvents subscribed) override { events = std::move(subscribed); }
        void Load(const platform::ads::AdRequest&, const std::string& adUnitId) override {
            _sdk.Note("load-rewarded:" + adUnitId);
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override { _sdk.Note("show-rewarded"); }

        platform::ads::RewardedVideoEvents events;
        bool loaded = false;

    private:
        FakeAdSdk& _sdk;
    };

    void SetPauseAppOnBackground(bool pause) override { Note(pause ? "pause-on-background" : "no-pause"); }
    // The completion callback is dropped, so an adapter that waited for it would never get as far
    // as creating an ad.
    void Initialize(std::function<void()>) override { Note("initialize"); }
    platform::ads::RewardedVideoAd& RewardedVideo() override { return rewarded; }
    std::unique_ptr<platform::ads::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        Note("create:" + adUnitId);
        // Numbers start at 1, so the first interstitial is noted as load#1 and its replacement as
        // load#2.
        auto made = std::make_unique<FakeInterstitial>(*this, ++created);
        // Ownership goes to the adapter with the return value; the fake keeps only this plain
        // pointer for the test to reach the ad.
        current = made.get();
        return made;
    }
    void SetMediationConsent(bool consent) override { Note(consent ? "consent" : "no-consent"); }

    // Both lists grow together, so frames[i] is the frame of calls[i].
    void Note(const std::string& call) {
        calls.push_back(call);
        frames.push_back(_engine.Time().frameCount);
    }
    // Frames at which a call was made.
    std::vector<std::int64_t> FramesOf(const std::string& prefix) const {
        std::vector<std::int64_t> found;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // This is a starts-with check: "show" finds both "show#1" and "show-rewarded", while
            // "load-rewarded" leaves out "load#1".
            if (calls[i].rfind(prefix, 0) == 0) found.push_back(frames[i]);
        }
        return found;
    }

    std::vector<std::string> calls;
    std::vector<std::int64_t> frames;
    // Null before the first creation and again once the latest interstitial has been destroyed.
    FakeInterstitial* current = nullptr;
    int created = 0;

private:
    platform::Engine& _engine;

public:
    // One rewarded video serves the whole test and is loaded again in place, unlike interstitials,
    // which are created anew.
    FakeRewarded rewarded;
};

// Runs an SDK event on a thread of its own, as an SDK does, and waits for it.
template <class Event>
void FromSdkThread(Event event) {
    std::thread sdkThread(std::move(event));
    // Joining makes the order certain: the handler has returned before the test steps the engine
    // or reads any results.
    sdkThread.join();
}

// Sets up an adapter wired to the fake SDK. The unit ids and both bindings are in place before
// injection, and nothing starts until a test calls Init.
class AdmobTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        data::Data::Get<data::MasterAdmob>()->adunitInterstitial = "unit-interstitial";
        data::Data::Get<data::MasterAdmob>()->adunitRewarded = "unit-rewarded";
        engine.Injector().Bind<platform::ads::AdSdk>(sdk);
        engine.Injector().Bind<platform::ServiceDependencies>(dependencies);
        admob = &AddNetwork<AdmobAdNetwork>("admob");
        admobAlive = admob;
        engine.Injector().InjectInto(admob->Owner());
    }
    // Members of this class are destroyed before those of the base fixture, so the SDK would go
    // before the engine. The adapter must therefore be destroyed here. The reference is checked
    // first because a test may already have destroyed it, which leaves the plain pointer dangling.
    void TearDown() override {
        if (admobAlive) admobAlive->Owner().Destroy();  // it releases its interstitial while the SDK still exists
        engine.Step();
        AdsFixture::TearDown();
    }
    // Init, then the dependency check answers and the routine runs.
    void Initialise() {
        admob->Init();
        dependencies.Update();
        // After this step interstitial 1 and the rewarded video have both been asked to load, but
        // neither is loaded.
        engine.Step();
    }
    int Frame() const { return static_cast<int>(engine.Time().frameCount); }

    FakeAdSdk sdk{engine};
    platform::LocalServiceDependencies dependencies;
    // Answers the dependency check with a failure.
    platform::LocalServiceDependencies unavailable{false};
    AdmobAdNetwork* admob = nullptr;
    platform::Ref<AdmobAdNetwork> admobAlive;
};

TEST_F(AdmobTest, InitialisesTheSdkOnlyOnceTheDependencyCheckHasSucceeded) {
    admob->Init();
    // Three frames without an answer must bring no further SDK call; consent alone does not wait
    // for the check.
    engine.StepFrames(3);
    EXPECT_THAT(sdk.calls, ElementsAre("consent"));
    dependencies.Update();
    log::Capture capture;
    engine.Step();
    EXPECT_THAT(sdk.calls, ElementsAre("consent", "pause-on-background", "initialize", "create:unit-interstitial",
                                       "load#1", "load-rewarded:unit-rewarded"));
    EXPECT_TRUE(capture.Contains("Admob Load Interstitial"));
}

TEST_F(AdmobTest, AFailedDependencyCheckLeavesEveryAdUnready) {
    engine.Injector().Bind<platform::ServiceDependencies>(unavailable);
    // The adapter was already injected in SetUp, so it has to be injected again to pick up the
    // failing service.
    engine.Injector().InjectInto(admob->Owner());
    auto& ads = engine.Canvas().CreateChild("Ads").AddComponent<Ads>();
    ads.AdNetworks.push_back(admob);
    ads.OnLoadMasterData();
    unavailable.Update();
    // Two seconds of frames leave room for a late initialisation or a retry to show up.
    engine.StepFrames(120);

    EXPECT_THAT(sdk.calls, ElementsAre("consent"));
    EXPECT_FALSE(admob->InterstitialReady());
    EXPECT_FALSE(admob->RewardedReady());
    log::Capture capture;
    ads.Interstitial("play_block");
    ads.Interstitial("play_block");
    EXPECT_EQ(capture.Count("Ads not ready"), 2u);
}

TEST_F(AdmobTest, AFailedInterstitialIsRetriedEveryTwoSecondsUntilItLoads) {
    Initialise();
    for (int failure = 0; failure < 3; ++failure) {
        // The pointer is fetched anew in each round because the retry replaces the failed
        // interstitial.
        auto* failing = sdk.current;
        FromSdkThread([failing] { failing->events.onFailedToLoad("no fill"); });
        engine.StepFrames(121);
    }
    auto creates = sdk.FramesOf("create:");
    // The first creation plus one for each of the three failures.
    ASSERT_EQ(creates.size(), 4u);
    // one frame for the hand-off, then 2 s
    for (std::size_t i = 1; i < creates.size(); ++i) EXPECT_EQ(creates[i] - creates[i - 1], 121) << i;
    // The fourth interstitial exists but has not loaded, so existing is not enough to be ready.
    EXPECT_FALSE(admob->InterstitialReady());

    sdk.current->loaded = true;
    auto* loading = sdk.current;
    FromSdkThread([loading] { loading->events.onLoaded(); });
    engine.Step();
    EXPECT_TRUE(admob->InterstitialReady());
    EXPECT_EQ(sdk.created, 4);
}

TEST_F(AdmobTest, AClosedInterstitialIsReplacedHalfASecondLaterAfterTheOldOneIsReleased) {
    Initialise();
    sdk.current->loaded = true;
    admob->Interstitial(ads::Interstitial{"clean_line"});
    auto* shown = sdk.current;
    FromSdkThread([shown] { shown->events.onClosed(); });
    // If the close event is fired after frame f, the hand-off runs at f + 1 and the replacement is
    // created at f + 31. Stepping 40 frames leaves nine more in which a second replacement would
    // be noticed.
    int closedAt = Frame() + 1;  // the hand-off runs at the next tick
    engine.StepFrames(40);

    EXPECT_THAT(sdk.calls, ElementsAre("consent", "pause-on-background", "initialize", "create:unit-interstitial",
                                       "load#1", "load-rewarded:unit-rewarded", "show#1", "destroy#1",
                                       "create:unit-interstitial", "load#2"));
    EXPECT_EQ(sdk.FramesOf("create:").back() - closedAt, 30);
}

TEST_F(AdmobTest, AShowRequestWhileNothingIsLoadedIsIgnored) {
    Initialise();
    admob->Interstitial(ads::Interstitial{"clean_line"});
    admob->Rewarded(std::make_shared<Rewarded>());
    EXPECT_TRUE(sdk.FramesOf("show").empty());
}

TEST_F(AdmobTest, AWatchedVideoRewardsOnceOnTheMainThreadAndReloadsAfterEachEvent) {
    Initialise();
    sdk.rewarded.loaded = true;
    auto request = std::make_shared<Rewarded>();
    std::vector<std::string> heard;
    auto mainThread = std::this_thread::get_id();
    request->OnReward = [&] { heard.push_back(std::this_thread::get_id() == mainThread ? "reward@main" : "reward@other"); };
    request->OnClose = [&] { heard.push_back(std::this_thread::get_id() == mainThread ? "close@main" : "close@other"); };
    admob->Rewarded(request);
    // Cleared by hand, since showing the video does not change the flag in the fake.
    sdk.rewarded.loaded = false;

    auto& events = sdk.rewarded.events;
    FromSdkThread([&events] { events.onRewarded({"coins", 10}); });
    engine.Step();
    int rewardedAt = Frame();
    FromSdkThread([&events] { events.onClosed(); });
    engine.Step();
    EXPECT_THAT(heard, ElementsAre("reward@main", "close@main"));

    // With the reward handled at frame R, the close is handled at R + 1. The reloads follow at R +
    // 120 and R + 121, which is why they lie one frame apart, and 130 more frames cover both.
    engine.StepFrames(130);
    auto loads = sdk.FramesOf("load-rewarded");
    ASSERT_EQ(loads.size(), 3u);  // the first load, then one 2 s after each event
    EXPECT_EQ(loads[1] - rewardedAt, 120);
    EXPECT_EQ(loads[2] - loads[1], 1);
    // The reloads must not run the caller's actions a second time.
    EXPECT_THAT(heard, ElementsAre("reward@main", "close@main"));
}

TEST_F(AdmobTest, AFailingCallerActionDoesNotStopTheReload) {
    Initialise();
    sdk.rewarded.loaded = true;
    auto request = std::make_shared<Rewarded>();
    // The exception is thrown inside the queued close action, so it must neither escape from the
    // engine step nor cancel the reload.
    request->OnClose = [] { throw std::runtime_error("the dialog is gone"); };
    admob->Rewarded(request);
    auto& events = sdk.rewarded.events;
    FromSdkThread([&events] { events.onClosed(); });
    // The hand-off takes one frame and the delay 120, so the reload is due at frame 121 of these
    // 122.
    engine.StepFrames(122);
    EXPECT_EQ(sdk.FramesOf("load-rewarded").size(), 2u);
}

TEST_F(AdmobTest, ActionsPostedFromAnotherThreadMidFrameRunAtTheNextTickInOrder) {
    std::vector<int> ran;
    std::vector<std::int64_t> ranAt;
    auto& poster = engine.Canvas().CreateChild("Poster").AddComponent<platform::testing::Probe>();
    poster.onUpdate = [&] {
        // The probe is called every frame, but it posts only in the second one, while that frame
        // is still being updated.
        if (engine.Time().frameCount != 2) return;
        std::thread sdkThread([&] {
            for (int i = 0; i < 50; ++i) {
                // The counter is captured by value because the loop has moved on by the time the
                // action runs. The lists can be captured by reference, as they outlive the frames
                // stepped below.
                admob->QueueOnMainThread([&, i] {
                    ran.push_back(i);
                    ranAt.push_back(engine.Time().frameCount);
                });
            }
            admob->QueueOnMainThread(nullptr);  // an empty action is skipped
        });
        sdkThread.join();
    };
    // Frame 3 runs the whole batch; frame 4 would reveal an action that ran twice or was held
    // back.
    engine.StepFrames(4);
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(ranAt.front(), 3);
    EXPECT_EQ(ranAt.back(), 3);
}

TEST_F(AdmobTest, EventsAfterTheAdapterIsGoneAreDropped) {
    Initialise();
    // The handlers are copied because the interstitial that holds them is destroyed together with
    // the adapter, and the test still has to call them afterwards.
    auto handlers = sdk.current->events;
    auto rewardedHandlers = sdk.rewarded.events;
    admob->Owner().Destroy();
    engine.Step();
    FromSdkThread([&] {
        handlers.onFailedToLoad("late");
        handlers.onClosed();
        rewardedHandlers.onClosed();
        rewardedHandlers.onRewarded({});
    });
    // Longer than the half-second and the two-second delay together, so a reload that was
    // scheduled anyway would raise the count above 1.
    engine.StepFrames(200);
    EXPECT_EQ(sdk.created, 1);
}

TEST(VideoAdNetworkTest, TakesEveryRewardedRequestAndNeverAnswers) {
    // Listed first, it answers ready for every video and keeps the request without running it.
    platform::Engine engine;
    auto& video = engine.Canvas().CreateChild("unity").AddComponent<VideoAdNetwork>();
    auto request = std::make_shared<Rewarded>();
    bool invoked = false;
    // Both actions share one flag, so running either of them fails the test.
    request->OnReward = request->OnClose = [&] { invoked = true; };
    EXPECT_FALSE(video.InterstitialReady());
    EXPECT_TRUE(video.RewardedReady());
    video.Rewarded(request);
    engine.StepFrames(10);
    EXPECT_EQ(video.CurrentRewarded(), request);
    EXPECT_FALSE(invoked);
}

}  // namespace
}  // namespace blocks::ads::testing
