/*
 * Checks the demo ad network from its settings to its events. Words in the ad unit id and in an
 * override string are resolved into a behaviour, which decides when a load ends, whether it fails
 * and how long a video runs. The SDK tests then step an engine frame by frame, show ads as an
 * overlay on its canvas and compare the order of events in a log. Events come on the network's own
 * thread, not the one that steps the engine, so the log also notes the thread.
 */
#include "platform/services/ads/DemoAdSdk.h"

#include <gmock/gmock.h>

#include <mutex>
#include <thread>

#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::platform::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row of the table: the kind, the ad unit id and the overrides go in, the last four fields are
// the behaviour expected out.
struct SettingsCase {
    const char* name;
    DemoAdKind kind;
    const char* adUnitId;
    const char* overrides;
    double loadDelay;
    int failLoads;
    bool neverLoads;
    double videoSeconds;
};

class DemoAdSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(DemoAdSettingsTest, TheAdUnitIdAndTheOverridesChooseTheBehaviour) {
    const SettingsCase& c = GetParam();
    // The overrides are parsed without knowing the ad; the kind and the ad unit id come in only at
    // Resolve, so one parsed set can serve both kinds.
    DemoAdBehaviour behaviour = DemoAdOverrides::Parse(c.overrides).Resolve(c.kind, c.adUnitId);
    EXPECT_DOUBLE_EQ(behaviour.loadDelay, c.loadDelay);
    EXPECT_EQ(behaviour.failLoads, c.failLoads);
    EXPECT_EQ(behaviour.neverLoads, c.neverLoads);
    EXPECT_DOUBLE_EQ(behaviour.videoSeconds, c.videoSeconds);
}

constexpr auto I = DemoAdKind::Interstitial;
constexpr auto R = DemoAdKind::Rewarded;

// Precedence runs from the defaults (1 s delay, no failures, 5 s video) through the ad unit id and
// the overrides for all ads to those for one kind. With "delay-0.1,rewarded:delay-3" a rewarded ad
// waits 3 s. A bad value leaves the setting as it was: "delay-1e9" keeps the delay at 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoAdSettingsTest,
    ::testing::Values(
        SettingsCase{"PlainNameHasTheDefaults", I, "demo-interstitial", "", 1.0, 0, false, 5.0},
        SettingsCase{"FailCount", I, "demo-fail-3", "", 1.0, 3, false, 5.0},
        SettingsCase{"FractionalDelay", R, "demo-delay-2.5", "", 2.5, 0, false, 5.0},
        SettingsCase{"Combined", R, "demo-rewarded-fail-2-delay-0.5-length-3", "", 0.5, 2, false, 3.0},
        SettingsCase{"Never", I, "demo-never", "", 1.0, 0, true, 5.0},
        SettingsCase{"OverrideForAllWins", I, "demo-fail-3", "fail-0,delay-0.1", 0.1, 0, false, 5.0},
        SettingsCase{"OverrideForTheOtherKindIsIgnored", I, "demo-interstitial", "rewarded:never", 1.0, 0, false, 5.0},
        SettingsCase{"OverrideForTheKindWinsOverAll", R, "demo-rewarded", "delay-0.1,rewarded:delay-3", 3.0, 0, false, 5.0},
        SettingsCase{"MalformedNumbersAreIgnored", I, "demo-fail-x-delay--1", "delay-1e9,length-nan", 1.0, 0, false, 5.0},
        SettingsCase{"UnknownKindIsIgnored", I, "demo-interstitial", "banner:fail-2", 1.0, 0, false, 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A word that is dropped must leave a trace, and a known word with its number left out gets a
// message of its own.
TEST(DemoAdSettingsLogTest, IgnoredWordsAreLogged) {
    log::Capture capture;
    DemoAdOverrides::Parse("fail-many,banner:never,delay");
    EXPECT_TRUE(capture.Contains("ignored \"fail-many\""));
    EXPECT_TRUE(capture.Contains("ignored \"banner:never\""));
    EXPECT_TRUE(capture.Contains("ignored \"delay\" without a number"));
}

// Collects events with the thread they came on.
struct EventLog {
    // Both lists grow under one lock, so threads[i] is the thread that brought events[i].
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    std::function<void()> Note(std::string name) {
        return [this, name] {
            std::lock_guard lock(mutex);
            events.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    }
    InterstitialEvents Interstitial() {
        InterstitialEvents e;
        e.onLoaded = Note("loaded");
        auto failed = Note("failed");
        // The note takes no arguments, so a small wrapper drops the error text; the log keeps only
        // the fact of the failure.
        e.onFailedToLoad = [failed](const std::string&) { failed(); };
        e.onOpening = Note("opening");
        e.onClosed = Note("closed");
        return e;
    }
    RewardedVideoEvents Rewarded() {
        RewardedVideoEvents e;
        e.onLoaded = Note("loaded");
        auto failed = Note("failed");
        e.onFailedToLoad = [failed](const std::string&) { failed(); };
        e.onOpening = Note("opening");
        e.onStarted = Note("started");
        auto rewarded = Note("rewarded");
        e.onRewarded = [rewarded](const Reward&) { rewarded(); };
        e.onClosed = Note("closed");
        return e;
    }
};

class DemoAdSdkTest : public ::testing::Test {
protected:
    // Frames until `events` has `count` entries; -1 when it never does within the limit.
    int FramesUntil(std::size_t count, int limit = 2000) {
        // Counting starts at 1, so the result is the number of steps taken. At least one step is
        // run even when the events are already there.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step();
            if (log.events.size() >= count) return frame;
        }
        return -1;
    }
    void Tap(const SceneObject& object) {
        // The pointer works in screen points, so the object's world position goes through the
        // camera first. Press and release are both queued before the one step that handles them.
        Vec2 at = engine.MainCamera().WorldToScreenPoint(object.WorldPosition());
        engine.PointerDown(at);
        engine.PointerUp(at);
        engine.Step();
    }
    SceneObject* Overlay() { return engine.Canvas().Find(kDemoAdOverlayName); }

    Engine engine;
    EventLog log;
    // Declared after the engine and the log, so it is destroyed first, while the canvas and the
    // log its callbacks write to still exist.
    std::unique_ptr<DemoAdSdk> sdk;
    void Make(const std::string& overrides = "") {
        sdk = std::make_unique<DemoAdSdk>(engine.Canvas(), DemoAdOverrides::Parse(overrides));
    }
};

TEST_F(DemoAdSdkTest, ALoadCompletesAfterItsDelayWithTheEventOnTheNetworksThread) {
    Make();
    auto ad = sdk->CreateInterstitial("demo-delay-0.5");
    ad->Subscribe(log.Interstitial());
    ad->Load({});
    EXPECT_FALSE(ad->IsLoaded());
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(FramesUntil(1), 30);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_THAT(log.events, ElementsAre("loaded"));
    EXPECT_NE(log.threads[0], std::this_thread::get_id());
    EXPECT_EQ(log.threads[0], sdk->EventThread());
}

TEST_F(DemoAdSdkTest, TheFirstLoadsFailAsToldThenLoadsSucceed) {
    Make();
    // Each attempt uses a new ad object, so the count of failures has to live in the SDK and not
    // in the ad. The log is never emptied, which is why attempt 0 waits for one event and attempt
    // 2 for three.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto ad = sdk->CreateInterstitial("demo-fail-2-delay-0.1");
        ad->Subscribe(log.Interstitial());
        ad->Load({});
        ASSERT_GT(FramesUntil(attempt + 1), 0);
    }
    EXPECT_THAT(log.events, ElementsAre("failed", "failed", "loaded"));
}

TEST_F(DemoAdSdkTest, ANeverLoadingAdSendsNothing) {
    Make("interstitial:never");
    auto ad = sdk->CreateInterstitial("demo-interstitial");
    ad->Subscribe(log.Interstitial());
    ad->Load({});
    // 600 frames are 10 s, far beyond the default delay of 1 s, so a load that was merely slow
    // would be noticed.
    EXPECT_EQ(FramesUntil(1, 600), -1);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(DemoAdSdkTest, AReleasedInterstitialSendsNoMoreEvents) {
    Make();
    auto ad = sdk->CreateInterstitial("demo-delay-0.1");
    ad->Subscribe(log.Interstitial());
    ad->Load({});
    // Released while the load is still pending: its 0.1 s would end after about 6 frames, well
    // inside the 60 that are watched.
    ad.reset();
    EXPECT_EQ(FramesUntil(1, 60), -1);
}

TEST_F(DemoAdSdkTest, TheInterstitialCoversEverythingUntilItsCloseButtonIsTapped) {
    Make("delay-0");
    auto ad = sdk->CreateInterstitial("demo-interstitial");
    ad->Subscribe(log.Interstitial());
    ad->Load({});
    FramesUntil(1);
    ad->Show();
    ASSERT_NE(Overlay(), nullptr);
    // Showing uses up the load; another ad needs another Load.
    EXPECT_FALSE(ad->IsLoaded());
    // A child created later is drawn above its older siblings, so the overlay has to move itself
    // back to the end of the list.
    engine.Canvas().CreateChild("OpenedByTheGameMeanwhile");
    engine.Step();
    EXPECT_EQ(&engine.Canvas().Child(engine.Canvas().ChildCount() - 1), Overlay());
    EXPECT_EQ(engine.Events().Raycast({270, 800}), Overlay());  // the game below gets no pointer

    Tap(*Overlay()->Find(kDemoAdCloseButtonName));
    engine.Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(log.events, ElementsAre("loaded", "opening", "closed"));
}

class DemoRewardedTest : public DemoAdSdkTest {
protected:
    void SetUp() override {
        // The load ends without delay and the video lasts 2 s, or 120 frames. Each test starts
        // with the video already open and one frame played.
        Make("delay-0,length-2");
        sdk->RewardedVideo().Subscribe(log.Rewarded());
        sdk->RewardedVideo().Load({}, "demo-rewarded");
        // The load must be reported before Show, as there is nothing to show until then.
        FramesUntil(1);
        sdk->RewardedVideo().Show();
        engine.Step();
    }
    std::string Countdown() { return Overlay()->Find("Panel/Countdown")->GetComponent<Text>()->text; }
};

TEST_F(DemoRewardedTest, RunningOutGrantsTheRewardThenCloses) {
    EXPECT_EQ(Countdown(), "Reward in 2 s");
    // With the frame from SetUp this makes 61 frames, so a little under 1 s is left.
    engine.StepFrames(60);
    EXPECT_EQ(Countdown(), "Reward in 1 s");
    EXPECT_THAT(log.events, ElementsAre("loaded", "opening", "started"));
    // 126 frames in all, just past the 120 of the video.
    engine.StepFrames(65);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(log.events, ElementsAre("loaded", "opening", "started", "rewarded", "closed"));
    for (auto thread : log.threads) EXPECT_EQ(thread, sdk->EventThread());
}

TEST_F(DemoRewardedTest, ClosingEarlyGrantsNothing) {
    engine.StepFrames(60);
    Tap(*Overlay()->Find(kDemoAdCloseButtonName));
    // Long enough to pass the point where the video would have ended, so a reward that came late
    // would show up in the log.
    engine.StepFrames(200);
    EXPECT_THAT(log.events, ElementsAre("loaded", "opening", "started", "closed"));
    EXPECT_FALSE(sdk->RewardedVideo().IsLoaded());
}

TEST_F(DemoRewardedTest, TheNetworkCanGoBeforeTheScene) {
    // Destroying the SDK with a video open must take both the overlay and the network's own object
    // out of the canvas, while the engine keeps running.
    sdk.reset();
    engine.StepFrames(3);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(engine.Canvas().Find("DemoAdNetwork"), nullptr);
}

}  // namespace
}  // namespace blocks::platform::ads
