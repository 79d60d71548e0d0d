/*
 * Checks how Ads decides whether a request reaches a network, and how the user's counters,
 * milestone events and stored data follow from it. Most tests call Start, which installs
 * placements and a grace period and dates the first start, and then send requests to scripted
 * networks that record what they were asked to show. The counter tests bypass Ads and call
 * UserAdsPolicy directly, comparing the values in memory with those in the store. The start-up
 * tests use the real data loader and advance it by hand, because Ads must wait for it before it
 * builds placements.
 */
#include "ads/Ads.h"

#include <gmock/gmock.h>

#include <limits>
#include <optional>

#include "AdsTestSupport.h"
#include "ads/AdsRewardedVideos.h"
#include "ads/UserAdsPolicy.h"
#include "data/DataBehaviour.h"
#include "log/Log.h"
#include "platform/services/remote_config/RemoteConfigClient.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::ads::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Provides Ads with a single scripted network. Tests that need a second one append it, and its
// place in the list is its priority.
class AdsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        ads = &engine.Canvas().CreateChild("Ads").AddComponent<Ads>();
        network = &AddNetwork("admob");
        ads->AdNetworks.push_back(network);
        engine.Injector().InjectInto(ads->Owner());
    }

    // Placements and grace period as master data would have them, then a first start.
    void Start(std::vector<data::MasterPlacementAds> placementList, int graceDays = 0, double hoursSinceFirstOpen = 0) {
        // The list is replaced as a whole and must be in place before OnLoadMasterData, which
        // builds the placements from it.
        data::Data::Alls<data::MasterPlacementAds>() = std::move(placementList);
        Master().NoneInterstitial = graceDays;
        ads->OnLoadMasterData();
        // Measured back from the fake clock: 23 means the game was first opened 23 hours ago, and
        // a negative value puts the first start in the future.
        User().firstOpen = clock.Now() - static_cast<platform::Ticks>(hoursSinceFirstOpen * kHour);
    }

    // For each request, whether it reached the network.
    std::vector<bool> Request(const std::string& placementId, int count) {
        std::vector<bool> shown;
        for (int i = 0; i < count; ++i) {
            // The network's list is not cleared between calls, so a request counts as shown when
            // the list has grown. Tests can still read the full history afterwards.
            auto before = network->shownPlacements.size();
            ads->Interstitial(placementId);
            shown.push_back(network->shownPlacements.size() > before);
        }
        return shown;
    }

    Ads* ads = nullptr;
    ScriptedNetwork* network = nullptr;
};

// One row of the decision table: the state before the requests and what each of them must lead to.
struct ChainCase {
    const char* name;
    std::optional<data::MasterPlacementAds> placement;  // of "clean_line"; none: master data lacks it
    int graceDays;
    double hoursSinceFirstOpen;
    bool ready;
    // Its length is also the number of requests the test sends.
    std::vector<bool> shown;   // per request
    const char* stopLine;      // the log line of every request that stops, if any
    // Zero together with a line asserts that the line is absent, whereas a null line skips the
    // check.
    std::size_t stopLineCount;
};

data::MasterPlacementAds CleanLine(bool enable, int interval) {
    data::MasterPlacementAds placement;
    placement.id = "clean_line";
    placement.enable = enable;
    placement.interval = interval;
    return placement;
}

class DecisionChain : public AdsTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(DecisionChain, ShowsOnlyTheRequestsThePolicyLetsThrough) {
    const ChainCase& c = GetParam();
    std::vector<data::MasterPlacementAds> placements;
    if (c.placement) placements.push_back(*c.placement);
    Start(placements, c.graceDays, c.hoursSinceFirstOpen);
    network->interstitialReady = c.ready;

    log::Capture capture;
    // The requests run one after another on the same placement, so its count carries over from
    // each to the next.
    EXPECT_EQ(Request("clean_line", static_cast<int>(c.shown.size())), c.shown);
    if (c.stopLine) {
        EXPECT_EQ(capture.Count(c.stopLine), c.stopLineCount) << ::testing::PrintToString(capture.Lines());
    }
    // Three records must agree on the number of ads: what the network received, the log lines and
    // the user's counter.
    auto shows = static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), true));
    EXPECT_EQ(capture.Count("Placement clean_line Show"), shows);
    EXPECT_EQ(User().interstitialCount_V2, static_cast<int>(shows));
}

// Short names let a row read as a pattern: {_, _, o} means that only the third of three requests
// shows an ad.
constexpr bool o = true, _ = false;

// Interval 3 shows requests 3, 6 and 9, while 0 and 1 both show every request. An unknown
// placement is created once, switched off, so two requests give one creation line but two lines
// about the switch. A grace period of one day still blocks at 23 hours and is over at 25. With
// zero days an elapsed time of 0 passes, but -1 hour is blocked, because it is less than zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionChain,
    ::testing::Values(
        ChainCase{"Interval3ShowsEveryThird", CleanLine(true, 3), 0, 0, true, {_, _, o, _, _, o, _, _, o}, nullptr, 0},
        ChainCase{"Interval0ShowsEveryRequest", CleanLine(true, 0), 0, 0, true, {o, o, o}, nullptr, 0},
        ChainCase{"Interval1ShowsEveryRequest", CleanLine(true, 1), 0, 0, true, {o, o, o}, nullptr, 0},
        ChainCase{"DisabledPlacementNeverShows", CleanLine(false, 1), 0, 0, true, {_, _, _},
                  "Placement clean_line disable setting", 3},
        ChainCase{"UnknownPlacementBecomesASwitchedOffRecord", std::nullopt, 0, 0, true, {_, _},
                  "Create New Data MasterPlacementAds - ID clean_line", 1},
        ChainCase{"UnknownPlacementStopsAtTheSwitchEveryTime", std::nullopt, 0, 0, true, {_, _},
                  "Placement clean_line disable setting", 2},
        ChainCase{"GracePeriodBlocksAt23Hours", CleanLine(true, 1), 1, 23, true, {_, _}, "None Interstitial", 2},
        ChainCase{"GracePeriodIsOverAt25Hours", CleanLine(true, 1), 1, 25, true, {o}, "None Interstitial", 0},
        ChainCase{"NoGracePeriodAtZeroDays", CleanLine(true, 1), 0, 0, true, {o}, nullptr, 0},
        ChainCase{"ClockBeforeTheFirstStartBlocks", CleanLine(true, 1), 0, -1, true, {_}, "None Interstitial", 1},
        ChainCase{"NoNetworkReady", CleanLine(true, 1), 0, 0, false, {_, _}, "Ads not ready", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RequestsWhileNothingIsReadyDoNotAdvanceThePlacementCount) {
    Start({CleanLine(true, 3)});
    EXPECT_EQ(Request("clean_line", 2), (std::vector<bool>{_, _}));
    network->interstitialReady = false;
    EXPECT_EQ(Request("clean_line", 3), (std::vector<bool>{_, _, _}));
    network->interstitialReady = true;
    EXPECT_EQ(Request("clean_line", 1), (std::vector<bool>{o}));
}

TEST_F(AdsTest, GracePeriodRequestsDoNotAdvanceThePlacementCountEither) {
    Start({CleanLine(true, 2)}, 1, 23);
    Request("clean_line", 3);
    // Moves the elapsed time from 23 to 25 hours, past the one-day grace period.
    clock.AdvanceSeconds(2 * 3600);
    // Had the three blocked requests been counted, the next would be the fourth and would show at
    // interval 2. Starting from zero, the first stays hidden and the second shows.
    EXPECT_EQ(Request("clean_line", 2), (std::vector<bool>{_, o}));
}

TEST_F(AdsTest, OnlyTheFirstReadyNetworkShowsAndIsCounted) {
    auto& second = AddNetwork("unity");
    ads->AdNetworks.push_back(&second);
    Start({CleanLine(true, 1)});
    // With the first network unready the request falls through to the second; once the first is
    // ready again, it wins by its place in the list.
    network->interstitialReady = false;
    Request("clean_line", 1);
    network->interstitialReady = true;
    Request("clean_line", 1);

    EXPECT_THAT(network->shownPlacements, ElementsAre("clean_line"));
    EXPECT_THAT(second.shownPlacements, ElementsAre("clean_line"));
    // The counter is shared by all networks, so one ad on each makes two.
    EXPECT_EQ(User().interstitialCount_V2, 2);
    EXPECT_THAT(recorder->events, ElementsAre("interstitial|network=unity|placement=clean_line",
                                              "interstitial|network=admob|placement=clean_line"));
}

TEST_F(AdsTest, MilestoneEventsFollowTheFirstAndSixthInterstitial) {
    // The list is compared with the counter before it advances, so 0 matches the first
    // interstitial and 5 the sixth. Each milestone event comes right after the event of the ad
    // that caused it.
    Master().eventCounts = {0, 5};
    Start({CleanLine(true, 1)});
    Request("clean_line", 7);
    const std::string shown = "interstitial|network=admob|placement=clean_line";
    EXPECT_THAT(recorder->events, ElementsAre(shown, "interstitial_0", shown, shown, shown, shown, shown,
                                              "interstitial_5", shown));
}

TEST_F(AdsTest, APlacementAddedAfterStartUpIsCreatedWithCountZero) {
    Start({CleanLine(true, 1)});
    // Added after Start has built the placements, so Ads does not know it until the first request
    // looks it up in the master data.
    data::Data::Alls<data::MasterPlacementAds>().push_back(Placement("menu_home", true, 2));
    ASSERT_EQ(ads->Find("menu_home"), nullptr);

    // Interval 2 with a count starting at zero shows the second and fourth requests.
    EXPECT_EQ(Request("menu_home", 4), (std::vector<bool>{_, o, _, o}));
    ASSERT_NE(ads->Find("menu_home"), nullptr);
    EXPECT_EQ(ads->placements.size(), 2u);
}

TEST_F(AdsTest, PlacementIdsMatchExactly) {
    Start({CleanLine(true, 1)});
    EXPECT_EQ(Request("Clean_Line", 1), (std::vector<bool>{_}));
    // The request has just created a switched-off record under this spelling, so Find returns an
    // entry here even though master data has only the lower-case id.
    EXPECT_EQ(ads->Find("Clean_Line")->master.enable, false);
}

TEST_F(AdsTest, MasterDataBuildsPlacementsInOrderAndInitialisesEveryNetworkOnce) {
    auto& second = AddNetwork("unity");
    ads->AdNetworks.push_back(&second);
    Start({CleanLine(true, 3), Placement("play_block", false, 0)});
    ASSERT_EQ(ads->placements.size(), 2u);
    EXPECT_EQ(ads->placements[0].master.id, "clean_line");
    EXPECT_EQ(ads->placements[1].master.id, "play_block");
    // Each network is initialised once, however many placements there are.
    EXPECT_EQ(network->inits, 1);
    EXPECT_EQ(second.inits, 1);
}

TEST_F(AdsTest, RewardedGoesToTheFirstReadyNetworkWithItsMilestone) {
    Master().eventCounts = {0};
    auto& second = AddNetwork("unity");
    ads->AdNetworks.push_back(&second);
    Start({});
    network->rewardedReady = false;
    auto request = std::make_shared<Rewarded>();

    // One ready network is enough, even if it is not the first in the list.
    EXPECT_TRUE(ads->RewardedReady());
    ads->Rewarded(request);
    ads->Rewarded(request);

    EXPECT_THAT(network->rewardedShown, IsEmpty());
    EXPECT_EQ(second.rewardedShown.size(), 2u);
    EXPECT_EQ(User().rewardVideoCount, 2);
    // Only the first request finds the counter at 0, so the second brings no milestone event.
    EXPECT_THAT(recorder->events, ElementsAre("rewarded_video|network=unity", "reward_video_0", "rewarded_video|network=unity"));
}

TEST_F(AdsTest, RewardedWithNoReadyNetworkIsDroppedSilently) {
    Start({});
    network->rewardedReady = false;
    auto request = std::make_shared<Rewarded>();
    bool invoked = false;
    request->OnReward = request->OnClose = [&] { invoked = true; };

    EXPECT_FALSE(ads->RewardedReady());
    ads->Rewarded(request);
    // A few frames give a delayed callback the chance to run before the test concludes that none
    // was made.
    engine.StepFrames(3);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(User().rewardVideoCount, 0);
    EXPECT_THAT(recorder->events, IsEmpty());
}

TEST_F(AdsTest, TheReviveSeesTheRewardedVideosOfAds) {
    Start({});
    auto& videos = ads->Owner().AddComponent<AdsRewardedVideos>(*ads);
    network->rewardedReady = false;
    EXPECT_FALSE(videos.RewardedReady());
    network->rewardedReady = true;
    EXPECT_TRUE(videos.RewardedReady());

    std::vector<std::string> heard;
    videos.ShowRewarded([&] { heard.push_back("reward"); }, [&] { heard.push_back("close"); });
    ASSERT_EQ(network->rewardedShown.size(), 1u);
    // The scripted network only stores the request, so the test plays the network's part and runs
    // the two actions itself.
    network->rewardedShown[0]->OnReward();
    network->rewardedShown[0]->OnClose();
    EXPECT_THAT(heard, ElementsAre("reward", "close"));
    EXPECT_EQ(User().rewardVideoCount, 1);
}

TEST_F(AdsTest, ReadinessWithNoNetworksIsFalse) {
    ads->AdNetworks.clear();
    EXPECT_FALSE(ads->InterstitialReady());
    EXPECT_FALSE(ads->RewardedReady());
}

TEST_F(AdsTest, ADestroyedNetworkIsPassedOver) {
    auto& second = AddNetwork("unity");
    ads->AdNetworks.push_back(&second);
    Start({CleanLine(true, 1)});
    // The list still holds an entry for the destroyed network in first place, so Ads has to detect
    // that it is gone and move on to the next.
    network->Owner().Destroy();
    engine.Step();
    ads->Interstitial("clean_line");
    EXPECT_THAT(second.shownPlacements, ElementsAre("clean_line"));
}

TEST_F(AdsTest, TheFirstStartIsRecordedOnceAndEveryStartIsCountedAndStored) {
    platform::Ticks firstStart = clock.Now();
    UserAdsPolicy::LogSession();
    // The second start comes a day later, so overwriting the first opening time would give a
    // different value.
    clock.AdvanceSeconds(86400);
    UserAdsPolicy::LogSession();

    EXPECT_EQ(User().firstOpen, firstStart);
    EXPECT_EQ(User().sessionCount, 2);
    // Reading the store back shows that the values were saved and not just changed in memory.
    auto stored = json::To<data::UserAds>(store.Read("Fundamental_Ads_UserAds"));
    EXPECT_EQ(stored.firstOpen, firstStart);
    EXPECT_EQ(stored.sessionCount, 2);
}

// The counter is a pointer to a member, so one test body can cover several fields of the user
// data.
struct CounterCase {
    const char* name;
    int data::UserAds::*counter;
    const char* prefix;
};

class MilestoneRule : public AdsFixture, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(MilestoneRule, LogsTheValueBeforeTheAdvanceWhenListedAndStoresEveryAdvance) {
    const CounterCase& c = GetParam();
    Master().eventCounts = {0, 2};
    // Four advances start from the values 0, 1, 2 and 3, so the list {0, 2} gives two events and
    // the counter ends at 4. Comparing after the advance would miss the event for 0.
    for (int i = 0; i < 4; ++i) UserAdsPolicy::AdvanceCounter(c.counter, c.prefix, analytics);

    std::string prefix = c.prefix;
    EXPECT_THAT(recorder->events, ElementsAre(prefix + "_0", prefix + "_2"));
    EXPECT_EQ(User().*c.counter, 4);
    auto stored = json::To<data::UserAds>(store.Read("Fundamental_Ads_UserAds"));
    EXPECT_EQ(stored.*c.counter, 4);
}

INSTANTIATE_TEST_SUITE_P(Counters, MilestoneRule,
                         ::testing::Values(CounterCase{"NewGame", &data::UserAds::newgameCount, "new_game"},
                                           CounterCase{"EndGame", &data::UserAds::endgameCount, "end_game"},
                                           CounterCase{"Interstitial", &data::UserAds::interstitialCount_V2, "interstitial"},
                                           CounterCase{"RewardVideo", &data::UserAds::rewardVideoCount, "reward_video"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs a counter with the call that advances it. A function is needed here because sessions are
// counted by LogSession and not by AdvanceCounter.
struct FullCounter {
    const char* name;
    // Gives test output a readable name in place of the raw bytes of the struct.
    friend void PrintTo(const FullCounter& value, std::ostream* out) { *out << value.name; }
    int data::UserAds::*counter;
    void (*advance)(analytics::Analytics*);
};

class FullCounterTest : public AdsFixture, public ::testing::WithParamInterface<FullCounter> {};

TEST_P(FullCounterTest, StaysAtItsMaximum) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // One more increment would overflow a signed int, which is undefined behaviour, so a full
    // counter has to stay where it is.
    User().*GetParam().counter = kMax;
    // Saved up front so that the store holds the maximum even if advancing a full counter writes
    // nothing.
    data::Data::Save<data::UserAds>();
    GetParam().advance(analytics);
    GetParam().advance(analytics);
    EXPECT_EQ(User().*GetParam().counter, kMax);
    EXPECT_EQ(json::To<data::UserAds>(store.Read("Fundamental_Ads_UserAds")).*GetParam().counter, kMax);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// FullCounter.
INSTANTIATE_TEST_SUITE_P(
    Counters, FullCounterTest,
    ::testing::Values(
        FullCounter{"Session", &data::UserAds::sessionCount, [](analytics::Analytics*) { UserAdsPolicy::LogSession(); }},
        FullCounter{"NewGame", &data::UserAds::newgameCount,
                    [](analytics::Analytics* a) { UserAdsPolicy::AdvanceCounter(&data::UserAds::newgameCount, "new_game", a); }},
        FullCounter{"EndGame", &data::UserAds::endgameCount,
                    [](analytics::Analytics* a) { UserAdsPolicy::AdvanceCounter(&data::UserAds::endgameCount, "end_game", a); }},
        FullCounter{"Interstitial", &data::UserAds::interstitialCount_V2,
                    [](analytics::Analytics* a) {
                        UserAdsPolicy::AdvanceCounter(&data::UserAds::interstitialCount_V2, "interstitial", a);
                    }},
        FullCounter{"RewardVideo", &data::UserAds::rewardVideoCount,
                    [](analytics::Analytics* a) {
                        UserAdsPolicy::AdvanceCounter(&data::UserAds::rewardVideoCount, "reward_video", a);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// No milestone list is set here, so even the value 0 brings no event, while the counter still
// moves to 1.
TEST_F(AdsFixture, MilestoneRuleWithNoListLogsNothingButCounts) {
    UserAdsPolicy::AdvanceCounter(&data::UserAds::newgameCount, "new_game", analytics);
    EXPECT_THAT(recorder->events, IsEmpty());
    EXPECT_EQ(User().newgameCount, 1);
}

// The start routine waits for the data loader; the loader itself runs on the shipped documents.
class AdsStartUpTest : public AdsFixture {
protected:
    // The loader is created and bound before injection so that Ads can receive it. It is started
    // last, and from then on it advances only when a test updates it.
    void SetUp() override {
        AdsFixture::SetUp();
        data::Data::UseAssetsDir(BLOCKS_ASSETS_DIR);
        loader = std::make_unique<data::DataBehaviour>(remote, dependencies);
        engine.Injector().Bind(*loader);
        auto& object = engine.Canvas().CreateChild("Ads");
        ads = &object.AddComponent<Ads>();
        network = &AddNetwork("admob");
        ads->AdNetworks.push_back(network);
        engine.Injector().InjectInto(object);
        loader->Start();
    }
    // A frame of the game with the loader in it.
    void Frame() {
        // The order lets one frame carry the result all the way through: the dependency check
        // answers, the loader takes the answer, and Ads finds the data loaded during the step.
        dependencies.Update();
        loader->Update();
        engine.Step();
    }

    platform::NullRemoteConfigClient remote;
    platform::LocalServiceDependencies dependencies;
    // Declared after the two services it is given, so it is destroyed before them.
    std::unique_ptr<data::DataBehaviour> loader;
    Ads* ads = nullptr;
    ScriptedNetwork* network = nullptr;
};

TEST_F(AdsStartUpTest, BuildsPlacementsAndInitialisesOnceTheDataIsLoaded) {
    // Steps the engine alone, so the loader has made no progress yet.
    engine.Step();
    EXPECT_EQ(network->inits, 0);  // waits one frame before looking
    Frame();
    ASSERT_TRUE(loader->IsLoaded());
    EXPECT_EQ(network->inits, 1);
    EXPECT_EQ(User().sessionCount, 1);
    EXPECT_EQ(User().firstOpen, clock.Now());
    // The shipped documents decide how many placements there are, so the test compares the two
    // sizes and not a fixed number.
    EXPECT_EQ(ads->placements.size(), data::Data::Alls<data::MasterPlacementAds>().size());
    EXPECT_NE(ads->Find("play_block"), nullptr);
    // Further frames must not repeat the initialisation.
    engine.StepFrames(5);
    EXPECT_EQ(network->inits, 1);
}

TEST_F(AdsStartUpTest, KeepsWaitingWhileTheDataNeverLoads) {
    // Neither the dependencies nor the loader is updated here, so two seconds pass without an
    // answer. The session must stay uncounted as well, since it is recorded only after the data
    // has loaded.
    for (int i = 0; i < 120; ++i) engine.Step();  // the loader never hears back
    EXPECT_FALSE(loader->IsLoaded());
    EXPECT_EQ(network->inits, 0);
    EXPECT_TRUE(ads->placements.empty());
    EXPECT_EQ(User().sessionCount, 0);
}

}  // namespace
}  // namespace blocks::ads::testing
