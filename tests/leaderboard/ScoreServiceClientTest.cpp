// Issued games, score reports and the player's name over the score service client, against a
// service on loopback that answers badly, refuses, or only comes up after the game has started.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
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
    std::vector<std::int64_t> SentGames() const {
        std::vector<std::int64_t> scores;
        for (const auto& request : service->Requests(Call::Game))
            scores.push_back(nlohmann::json::parse(request.body).value("score", std::int64_t{-1}));
        return scores;
    }
    size_t CachedGames() { return Stored<data::RequestCache>("Fundamental_RequestCache").playedGames.size(); }
    static data::PlayedGameArgument Game(int score) { return {"g1.game", "classic", "000", {}, score}; }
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

TEST_P(MeaninglessReportAnswerTest, IsAFailedReport) {
    service->Answers(Call::Report, {GetParam().status, GetParam().body});
    Started();
    std::optional<platform::ServiceResult> result;
    client->ReportScore(150, "board_classic", [&](const platform::ServiceResult& answer) { result = answer; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->success);
    EXPECT_FALSE(result->refused) << "worth sending again";
    EXPECT_EQ(ReportedScores(), (std::vector<std::int64_t>{150}));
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

class MeaninglessGameAnswerTest : public ScoreServiceClientTest, public ::testing::WithParamInterface<BadAnswer> {};

// The game is sent again after the answer: it was not taken as delivered.
TEST_P(MeaninglessGameAnswerTest, IsAFailedDeliveryThatKeepsTheCachedGame) {
    service->Answers(Call::Game, {GetParam().status, GetParam().body});
    Started();
    board->SubmitGame(Game(150));
    ASSERT_TRUE(StepUntil([&] { return SentGames().size() >= 2; }));
    EXPECT_EQ(CachedGames(), 1u);
    EXPECT_TRUE(ReportedScores().empty()) << "no bare score is posted";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MeaninglessGameAnswerTest,
    ::testing::Values(BadAnswer{"Html", 200, "<html><body>It works!</body></html>"},
                      BadAnswer{"Null", 200, "null"},
                      BadAnswer{"Array", 200, "[150, true, 150]"},
                      BadAnswer{"ScoreMissing", 200, R"({"ranked": false, "total": 150})"},
                      // the replay of another game
                      BadAnswer{"AnotherScore", 200, R"({"score": 149, "ranked": false, "total": 149})"},
                      BadAnswer{"RankedIsText", 200, R"({"score": 150, "ranked": "yes", "total": 150})"},
                      BadAnswer{"TotalNegative", 200, R"({"score": 150, "ranked": false, "total": -1})"},
                      BadAnswer{"RankedWithoutRank", 200, R"({"score": 150, "ranked": true, "total": 150, "best": 150})"},
                      BadAnswer{"BestBelowScore", 200,
                                R"({"score": 150, "ranked": true, "total": 150, "best": 40, "rank": 1})"},
                      BadAnswer{"Unavailable", 503, R"({"error": "the store is unavailable"})"}),
    [](const auto& info) { return std::string(info.param.name); });

class MeaninglessIssueAnswerTest : public ScoreServiceClientTest, public ::testing::WithParamInterface<BadAnswer> {};

// The game then starts from a seed of its own.
TEST_P(MeaninglessIssueAnswerTest, GivesNoTicket) {
    service->Answers(Call::Issue, {GetParam().status, GetParam().body});
    Started();
    auto ticket = board->RequestGame("classic");
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(StepUntil([&] { return ticket->answered; }));
    EXPECT_TRUE(ticket->gameId.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MeaninglessIssueAnswerTest,
    ::testing::Values(BadAnswer{"Html", 201, "<html><body>It works!</body></html>"},
                      BadAnswer{"SeedMissing", 201, R"({"gameId": "g1.x"})"},
                      BadAnswer{"SeedNegative", 201, R"({"gameId": "g1.x", "seed": -1})"},
                      BadAnswer{"SeedBeyond53Bits", 201, R"({"gameId": "g1.x", "seed": 9007199254740992})"},
                      BadAnswer{"IdWithASpace", 201, R"({"gameId": "g1 x", "seed": 7})"},
                      BadAnswer{"IdEmpty", 201, R"({"gameId": "", "seed": 7})"},
                      BadAnswer{"NotCreated", 200, R"({"gameId": "g1.x", "seed": 7})"},
                      BadAnswer{"UnknownBoard", 404, R"({"error": "unknown leaderboard"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreServiceClientTest, AGameIsDealtFromTheIssuedSeedUnderItsTicket) {
    Started();
    auto ticket = board->RequestGame("classic");
    ASSERT_TRUE(StepUntil([&] { return ticket->answered; }));
    EXPECT_EQ(ticket->gameId, "g1.game");
    EXPECT_EQ(ticket->seed, 7u);
    auto asked = service->Requests(Call::Issue);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(asked[0].body), (nlohmann::json{{"leaderboard", "board_classic"}}));
}

TEST_F(ScoreServiceClientTest, AScoreRefusedAsOutOfRangeIsRefusedAndOneAboveTheLimitIsNeverSent) {
    service->Answers(Call::Report, {422, R"({"error": "score must be between 0 and 1000000000"})"});
    Started();
    std::vector<platform::ServiceResult> results;
    auto keep = [&](const platform::ServiceResult& result) { results.push_back(result); };
    client->ReportScore(1'500'000'000, "board_total", keep);
    client->ReportScore(150, "board_classic", keep);
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[0].refused && results[1].refused);
    EXPECT_EQ(ReportedScores(), (std::vector<std::int64_t>{150}));
}

TEST_F(ScoreServiceClientTest, AGameRefusedLeavesTheCacheAndIsNotSentAgain) {
    service->Answers(Call::Game, {422, R"({"error": "the game was already reported"})"});
    Started();
    board->SubmitGame(Game(150));
    ASSERT_TRUE(StepUntil([&] { return CachedGames() == 0; }));
    EXPECT_EQ(SentGames(), (std::vector<std::int64_t>{150}));
    Frames(600);
    EXPECT_EQ(SentGames(), (std::vector<std::int64_t>{150})) << "a refusal is not tried again";
}

TEST_F(ScoreServiceClientTest, AServiceThatComesUpAfterTheGameEndedGetsTheCachedGame) {
    service.reset();  // down when the game ends
    Started();
    board->SubmitGame(Game(40));
    board->SubmitScore(40, "classic");
    Frames(600);
    EXPECT_EQ(CachedGames(), 1u);
    EXPECT_TRUE(StoredCache().empty()) << "no bare score waits";

    service = std::make_unique<FakeScoreService>(port);
    ASSERT_TRUE(StepUntil([&] { return CachedGames() == 0; })) << "signed in and delivered in this run";
    EXPECT_EQ(SentGames(), (std::vector<std::int64_t>{40}));
    EXPECT_TRUE(ReportedScores().empty());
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
