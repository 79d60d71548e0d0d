// The analytics dispatch, the service back-end with its dependency check, and the local client's
// file: order, typed parameters, waiting for the check, roll-over and failing writes.
#include "analytics/Analytics.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "analytics/BuiltinAnalytis.h"
#include "analytics/FirebaseAnalytis.h"
#include "analytics/FirebaseSubSystem.h"
#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/services/analytics/LocalAnalyticsClient.h"

namespace blocks::analytics {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Back-ends that share one list of lines, so the order of calls across them can be seen. An event
// with one parameter sent to the back-end "a" becomes "a:new_game:1".
class Journal final : public BaseAnalytis {
public:
    Journal(std::vector<std::string>& lines, std::string tag) : _lines(lines), _tag(std::move(tag)) {}
    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override {
        _lines.push_back(_tag + ":" + name + ":" + std::to_string(parameters.size()));
    }
    void SetCurrentScreen(const std::string& screenName, const std::string&) override {
        _lines.push_back(_tag + ":screen:" + screenName);
    }

private:
    // A reference to the test's list, which must outlive the engine that owns this component.
    std::vector<std::string>& _lines;
    std::string _tag;
};

TEST(AnalyticsTest, EveryCallGoesToEachBackEndInListOrder) {
    std::vector<std::string> lines;
    platform::Engine engine;
    auto& object = engine.Canvas().CreateChild("Analytics");
    auto& analytics = object.AddComponent<Analytics>();
    // Created in the opposite order to the list below, so a dispatch that followed the order of
    // creation would fail the test.
    auto& second = object.AddComponent<Journal>(lines, "b");
    auto& first = object.AddComponent<Journal>(lines, "a");
    analytics.analytises = {&first, &second};

    analytics.LogEvent("new_game", {{"id", "classic"}});
    analytics.SetCurrentScreen("Home", "Home");
    EXPECT_THAT(lines, ElementsAre("a:new_game:1", "b:new_game:1", "a:screen:Home", "b:screen:Home"));
}

TEST(AnalyticsTest, WithNoBackEndsTheEventOnlyReachesTheDebugLog) {
    platform::Engine engine;
    auto& analytics = engine.Canvas().CreateChild("Analytics").AddComponent<Analytics>();
    log::Capture capture;
    analytics.LogEvent("end_game", {{"id", "classic"}, {"score", 120}, {"fast", true}, {"ratio", 0.5}});
    analytics.SetCurrentScreen("Game", "Game");
    // The log line shows how each type turns into text: a flag becomes "True" with a capital, and
    // 0.5 keeps its short form.
    EXPECT_TRUE(capture.Contains("Log Event end_game | id : classic| score : 120| fast : True| ratio : 0.5"));
    EXPECT_TRUE(capture.Contains("SetCurrentScreen Game - Class Game"));
}

TEST(AnalyticsTest, TheBuiltInBackEndMapsParametersByName) {
    // Here the integer stays an integer, unlike in the Firebase conversion below, which turns it
    // into text.
    auto map = BuiltinAnalytis::ToMap({{"id", "classic"}, {"score", 120}});
    EXPECT_EQ(std::get<std::string>(map.at("id")), "classic");
    EXPECT_EQ(std::get<int>(map.at("score")), 120);
}

TEST(FirebaseAnalytisTest, ThirtyTwoBitIntegersAndFlagsTravelAsTextWideIntegersAndFloatsKeepTheirType) {
    // Covers each kind of value once. 1 << 40 does not fit into 32 bits, so it has to travel as a
    // wide integer, while 120 goes out as the text "120". The order of the parameters is kept.
    auto converted = FirebaseAnalytis::ConvertParameters(
        {{"score", 120}, {"fast", true}, {"total", std::int64_t{1} << 40}, {"ratio", 0.5}, {"id", "classic"}});
    ASSERT_EQ(converted.size(), 5u);
    EXPECT_EQ(converted[0].name, "score");
    EXPECT_EQ(std::get<std::string>(converted[0].value), "120");
    EXPECT_EQ(std::get<std::string>(converted[1].value), "True");
    EXPECT_EQ(std::get<std::int64_t>(converted[2].value), std::int64_t{1} << 40);
    EXPECT_EQ(std::get<double>(converted[3].value), 0.5);
    EXPECT_EQ(std::get<std::string>(converted[4].value), "classic");
    EXPECT_TRUE(FirebaseAnalytis::ConvertParameters({}).empty());
}

// The start-up scene's analytics on a headless engine, writing to a file of a fresh folder.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time apart, and anything left in
        // the folder by an earlier run is removed before use.
        folder = fs::temp_directory_path() /
                 ("blocks_analytics_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void Build(bool available, std::uintmax_t limit = platform::analytics::LocalAnalyticsClient::kDefaultLimitBytes) {
        // The client answers the dependency check through the scene's main thread, so nothing is
        // reported until the engine is stepped.
        client = std::make_unique<platform::analytics::LocalAnalyticsClient>(engine.GetScene().MainThread(), File(),
                                                                             available, limit);
        auto& systems = engine.Canvas().CreateChild("Systems");
        firebase = &systems.CreateChild("FirebaseSubSystem").AddComponent<FirebaseSubSystem>(*client);
        analytics = &BuildAnalytics(systems);
        // Bound before the injection, so that the analytics back-end can be given this subsystem
        // to wait for.
        engine.Injector().Bind(*firebase);
        engine.Injector().InjectInto(systems);
    }
    fs::path File() const { return folder / platform::analytics::kAnalyticsFileName; }
    // A file that does not exist gives an empty list, since the stream fails to open and the loop
    // never runs. Tests rely on this to show that nothing has been written.
    std::vector<std::string> Lines(const fs::path& file) const {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path folder;
    platform::Engine engine;
    // Declared after the engine whose main thread it uses, so it is destroyed before it.
    std::unique_ptr<platform::analytics::LocalAnalyticsClient> client;
    FirebaseSubSystem* firebase = nullptr;
    Analytics* analytics = nullptr;
};

TEST_F(ServiceTest, CallsBeforeTheCheckWaitAndGoOutInOrderInTheFrameItReportsAvailable) {
    Build(true);
    // These calls come before the first frame, when the result of the check is unknown, so they
    // have to be held in the order they were made, screens and events together.
    analytics->LogEvent("new_game", {{"id", "classic"}});
    analytics->SetCurrentScreen("Game", "Game");
    analytics->LogEvent("end_game", {{"id", "classic"}, {"score", 120}});
    engine.Step();  // the check is asked
    // Any status but 0 means not available yet.
    EXPECT_NE(firebase->status, 0);
    EXPECT_TRUE(Lines(File()).empty());

    engine.Step();  // it answers; everything waiting goes out
    EXPECT_EQ(firebase->status, 0);
    // The score is written as "120" in quotes, because 32-bit integers are sent as text.
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"new_game","parameters":{"id":"classic"}})",
                                           R"({"class":"Game","screen":"Game"})",
                                           R"({"event":"end_game","parameters":{"id":"classic","score":"120"}})"));
    analytics->LogEvent("dialog_enter", {{"name", "MenuInGame"}});
    EXPECT_EQ(Lines(File()).back(), R"({"event":"dialog_enter","parameters":{"name":"MenuInGame"}})") << "now at once";
}

TEST_F(ServiceTest, InitializeCallbacksRunInOrderBeforeTheStatusIsSetAndOnlyOnSuccess) {
    Build(true);
    std::vector<std::string> ran;
    // Initialize.Add and Subscribe feed the same sequence of callbacks. The status is captured as
    // the callback runs: "config 7" shows that it still has its starting value then and becomes 0
    // only afterwards.
    firebase->Initialize.Add([&] { ran.push_back("config " + std::to_string(firebase->status)); });
    // Subscribe returns a number that Unsubscribe takes; removing the middle callback must leave
    // the order of the others alone.
    const int removed = firebase->Subscribe([&] { ran.push_back("removed"); });
    firebase->Subscribe([&] { ran.push_back("sign-in"); });
    firebase->Unsubscribe(removed);
    engine.StepFrames(3);
    EXPECT_THAT(ran, ElementsAre("config 7", "sign-in"));
}

TEST_F(ServiceTest, AnUnavailableServiceIsLoggedRunsNoCallbackAndSendsNothing) {
    Build(false);
    bool initialised = false;
    firebase->Initialize.Add([&] { initialised = true; });
    analytics->LogEvent("new_game", {{"id", "classic"}});
    log::Capture capture;
    engine.StepFrames(3);
    // A call after the failed check, so both the one that was waiting and a new one are covered.
    analytics->LogEvent("end_game", {{"id", "classic"}});
    EXPECT_TRUE(capture.Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_FALSE(initialised);
    EXPECT_EQ(firebase->status, 7);
    // The file is not even created, as nothing was ever written.
    EXPECT_FALSE(fs::exists(File()));
    // The service back-end is first in the list that BuildAnalytics fills; the cast gives access
    // to its queue.
    auto* service = dynamic_cast<FirebaseAnalytis*>(analytics->analytises[0].Get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->WaitingCount(), 0u) << "calls that can never be sent are not held";
}

TEST_F(ServiceTest, TheFileRollsOverAtItsLimitKeepingOnePreviousFile) {
    constexpr std::uintmax_t kLimit = 300;
    Build(true, kLimit);
    // Two frames let the check be asked and answered, so the events below are written at once and
    // not queued.
    engine.StepFrames(2);
    // A line takes about 40 bytes with its line break, so 300 bytes hold seven of them. Forty
    // events make about 1,590 bytes and force several roll-overs, not just one.
    for (int i = 0; i < 40; ++i) analytics->LogEvent("new_game_" + std::to_string(i));

    fs::path previous = File();
    // Appends to the file name itself; the / operator would make a path inside a folder of that
    // name.
    previous += ".1";
    EXPECT_LE(fs::file_size(File()), kLimit);
    EXPECT_LE(fs::file_size(previous), kLimit);
    // Each roll-over replaces the previous file, so no chain of older ones builds up.
    EXPECT_FALSE(fs::exists(fs::path(previous.string() + ".1")));
    auto current = Lines(File());
    auto older = Lines(previous);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(current.back(), R"({"event":"new_game_39","parameters":{}})");
    // The previous file ends right where the current one starts.
    auto number = [](const std::string& line) { return std::stoi(line.substr(line.find("game_") + 5)); };
    // The number is read from behind "game_" up to the closing quote, so "new_game_39" gives 39.
    // Consecutive numbers across the two files show that no event is lost at the roll-over.
    EXPECT_EQ(number(older.back()) + 1, number(current.front()));
}

TEST_F(ServiceTest, AWriteThatFailsIsDroppedWithOneLogLineAndTheNextOneWorksAgain) {
    Build(true);
    engine.StepFrames(2);
    fs::remove_all(folder);  // the data folder is gone, as on a full or removed disk
    log::Capture capture;
    analytics->LogEvent("new_game", {{"id", "classic"}});
    analytics->LogEvent("end_game", {{"id", "classic"}});
    // Two writes fail but only the first is logged, so a full disk does not flood the log.
    EXPECT_EQ(capture.Count("Analytics event dropped"), 1u);

    fs::create_directories(folder);
    analytics->LogEvent("new_game", {{"id", "border"}});
    // Only the new event is in the file: the client recovers without a restart, and the two
    // dropped events are not sent again.
    EXPECT_THAT(Lines(File()), ElementsAre(R"({"event":"new_game","parameters":{"id":"border"}})"));
}

}  // namespace
}  // namespace blocks::analytics
