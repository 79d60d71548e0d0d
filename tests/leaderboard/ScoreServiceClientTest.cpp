// Score submission and the player's name over the score service client, against a service on
// loopback that answers badly, refuses, or only comes up after the game has started.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

#include "FakeScoreService.h"
#include "LeaderBoardFixture.h"
#include "platform/services/game_services/HttpGameServices.h"

namespace blocks::leaderboard::testing {
namespace {

using platform::testing::FakeScoreService;
using Call = FakeScoreService::Call;

class ScoreServiceClientTest : public LeaderBoardFixture {
protected:
    void SetUp() override {
        LeaderBoardFixture::SetUp();
        std::filesystem::create_directories(folder);
        Connect();
    }
    void TearDown() override {
        if (systems) systems->Destroy();
        engine.Step();
        client.reset();
        std::filesystem::remove_all(folder);
        LeaderBoardFixture::TearDown();
    }
    // A client of this device's data folder on the service's port.
    void Connect() {
        client = std::make_unique<platform::HttpGameServices>("http://127.0.0.1:" + std::to_string(port), folder, 2000,
                                                              platform::BackoffPolicy{0.01, 0.05, 0});
        engine.Injector().Bind<platform::GameServices>(*client);
    }
    // The last run's client is gone before a fresh service takes the port.
    void Reconnect() {
        client.reset();
        service.reset();
        service = std::make_unique<FakeScoreService>(port);
        Connect();
    }
    void Started() {
        StartSystems();
        DependenciesReady();
    }
    // Frames go by, each giving the client's worker a moment, until the condition holds; the
    // bound only stops a broken run.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 20'000; ++frame) {
            if (condition()) return true;
            engine.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    std::vector<std::int64_t> ReportedScores() const {
        std::vector<std::int64_t> scores;
        for (const auto& request : service->Requests(Call::Report))
            scores.push_back(nlohmann::json::parse(request.body).value("score", std::int64_t{-1}));
        return scores;
    }
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& request : service->Requests(Call::Name))
            names.push_back(nlohmann::json::parse(request.body).value("userName", ""));
        return names;
    }

    std::unique_ptr<FakeScoreService> service = std::make_unique<FakeScoreService>();
    int port = service->Port();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("blocks_client_" + std::to_string(::getpid()) + "_" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<platform::HttpGameServices> client;
};

struct BadAnswer {
    const char* name;
    int status;
    const char* body;
};

class MeaninglessReportAnswerTest : public ScoreServiceClientTest, public ::testing::WithParamInterface<BadAnswer> {};

// The score is sent again after the answer: it was not taken as delivered.
TEST_P(MeaninglessReportAnswerTest, IsAFailedReportThatKeepsTheCachedScore) {
    service->Answers(Call::Report, {GetParam().status, GetParam().body});
    Started();
    board->InternalSubmitScore(150, "classic");
    ASSERT_TRUE(StepUntil([&] { return ReportedScores().size() >= 2; }));
    EXPECT_EQ(StoredCache(), (Entries{{"classic", 150}}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MeaninglessReportAnswerTest,
    ::testing::Values(BadAnswer{"Html", 200, "<html><body>It works!</body></html>"},
                      BadAnswer{"Empty", 200, ""},
                      BadAnswer{"Null", 200, "null"},
                      BadAnswer{"Array", 200, "[150, 1]"},
                      BadAnswer{"BestIsText", 200, R"({"best": "lots", "rank": 1})"},
                      BadAnswer{"BestMissing", 200, R"({"rank": 1})"},
                      BadAnswer{"RankMissing", 200, R"({"best": 150})"},
                      BadAnswer{"RankZero", 200, R"({"best": 150, "rank": 0})"},
                      BadAnswer{"BestFractional", 200, R"({"best": 150.5, "rank": 1})"},
                      BadAnswer{"BestHuge", 200, R"({"best": 1e300, "rank": 1})"},
                      BadAnswer{"BestBeyondAnyBoard", 200, R"({"best": 99999999999, "rank": 1})"},
                      // a best below the score just reported is another board's standing
                      BadAnswer{"AnotherBoardsStanding", 200, R"({"best": 40, "rank": 3})"},
                      BadAnswer{"Unavailable", 503, R"({"best": 150, "rank": 1})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreServiceClientTest, AScoreRefusedAsOutOfRangeLeavesTheCacheAndOneAboveTheLimitIsNeverSent) {
    CacheBeforeStart({{"total", 1'500'000'000}});
    service->Answers(Call::Report, {422, R"({"error": "score must be between 0 and 1000000000"})"});
    Started();
    board->InternalSubmitScore(150, "classic");
    ASSERT_TRUE(StepUntil([&] { return StoredCache().empty(); }));
    EXPECT_EQ(ReportedScores(), (std::vector<std::int64_t>{150}));
    Frames(600);
    EXPECT_EQ(ReportedScores(), (std::vector<std::int64_t>{150})) << "a refusal is not tried again";
}

TEST_F(ScoreServiceClientTest, AServiceThatComesUpAfterTheGameStartedGetsWhatWasCached) {
    service.reset();  // down when the game starts
    Started();
    board->SubmitScore(40, "classic");
    Frames(600);
    EXPECT_EQ(StoredCache(), (Entries{{"classic", 40}, {"total", 40}}));

    service = std::make_unique<FakeScoreService>(port);
    ASSERT_TRUE(StepUntil([&] { return StoredCache().empty(); })) << "signed in and delivered in this run";
    auto scores = ReportedScores();
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(scores, (std::vector<std::int64_t>{40, 40}));
}

TEST_F(ScoreServiceClientTest, ANameSetWhileTheServiceFailsReachesItAtALaterStart) {
    service->Answers(Call::Name, {503, R"({"error": "unavailable"})"});
    Started();
    ASSERT_TRUE(StepUntil([&] { return authen->Authenticated(); }));
    authen->SetAndSyncUserName("Ann");
    ASSERT_TRUE(StepUntil([&] { return SentNames().size() >= 2; })) << "sent again in the same run";

    Restart([this] { Reconnect(); });  // on a mended service
    ASSERT_TRUE(StepUntil([&] {
        return SentNames() == std::vector<std::string>{"Ann"} &&
               Stored<data::UserAuthen>("Fundamental_Authen_UserAuthen").pendingName.empty();
    }));

    Restart([this] { Reconnect(); });
    ASSERT_TRUE(StepUntil([&] { return authen->Authenticated(); }));
    Frames(600);
    EXPECT_TRUE(SentNames().empty()) << "the service has it: nothing more to send";
    EXPECT_EQ(authen->UserName(), "Ann");
}

}  // namespace
}  // namespace blocks::leaderboard::testing
