/*
 * Checks how scores and played games travel from submission through the stored cache to the game
 * service. Most tests start the subsystems on the fixture's engine, let the dependency check
 * answer, sign in and step frames, then compare what the fake recorded with what the store holds.
 * The cache is read back from the store rather than from memory, because only stored entries
 * survive a restart. The first half covers services that take bare scores, the second half
 * services that take only games they issued.
 */
#include <limits>

#include <gmock/gmock.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "LeaderBoardFixture.h"
#include "platform/services/game_services/IssuedGameAnswers.h"
#include "platform/services/game_services/ScoreRange.h"

namespace blocks::leaderboard::testing {
namespace {

using Report = FakeGameServices::Report;
using Reports = std::vector<Report>;

class LeaderBoardSubSystemTest : public LeaderBoardFixture {
protected:
    // Started, set up and signed in.
    void SignedIn() {
        // The order matters: the subsystems must exist before the dependency check answers, and
        // the client is set up before sign-in is asked for. The frames then deliver the queued
        // answer. A failed ASSERT here leaves only this helper, and the calling test goes on.
        StartSystems();
        DependenciesReady();
        authen->RequestSignIn(nullptr);
        Frames();
        ASSERT_TRUE(authen->Authenticated());
    }
};

// Entries are pairs of mode and score, the reverse of the field order in submitScores, so the test
// swaps them in both directions.
struct CacheCase {
    const char* name;
    Entries before;
    Entries after;
};

class RemoveLowerScoreTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(RemoveLowerScoreTest, KeepsTheHighestOfEachModeInFirstAppearanceOrder) {
    data::RequestCache cache;
    for (const auto& [mode, score] : GetParam().before) cache.submitScores.push_back({score, mode});
    cache.RemoveLowerScore();
    Entries after;
    for (const auto& entry : cache.submitScores) after.emplace_back(entry.mode, entry.score);
    EXPECT_EQ(after, GetParam().after);
}

// Survivors keep their own places instead of taking over the place of the entry they beat. In
// HigherReplaces the 200 goes and the 300 stays third in line, behind total, which gives total
// 900, then classic 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveLowerScoreTest,
    ::testing::Values(CacheCase{"Empty", {}, {}},
                      CacheCase{"OfflineLowerScoreLeavesTheHigher", {{"classic", 200}, {"classic", 150}}, {{"classic", 200}}},
                      CacheCase{"HigherReplaces", {{"classic", 200}, {"total", 900}, {"classic", 300}}, {{"total", 900}, {"classic", 300}}},
                      CacheCase{"ModesKeptApart", {{"border", 5}, {"classic", 1}, {"border", 4}}, {{"border", 5}, {"classic", 1}}},
                      // the later of two equal scores stays, so it keeps its later place
                      CacheCase{"EqualScoresKeepTheLater", {{"classic", 200}, {"border", 1}, {"classic", 200}}, {{"border", 1}, {"classic", 200}}},
                      CacheCase{"ModeIdsAreExact", {{"classic", 1}, {"Classic", 2}}, {{"classic", 1}, {"Classic", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both fields must match for an entry to go: border 300 differs in mode and classic 30 in score,
// so two of the four stay.
TEST(RequestCacheTest, RemoveSubmitScoreRemovesEveryEntryWithThatModeAndScore) {
    data::RequestCache cache;
    cache.submitScores = {{300, "classic"}, {300, "border"}, {300, "classic"}, {30, "classic"}};
    cache.RemoveSubmitScore(300, "classic");
    ASSERT_EQ(cache.submitScores.size(), 2u);
    EXPECT_EQ(cache.submitScores[0].mode, "border");
    EXPECT_EQ(cache.submitScores[1].score, 30);
    // The hash is taken over mode, underscore and score as one text, here "classic_120".
    EXPECT_EQ(data::SubmitScoreArgument::Hash(120, "classic"), std::hash<std::string>{}("classic_120"));
}

// What is cached for "total" is the new sum, 1000 + 40 = 1040, not the 40 just earned. Nobody is
// signed in, so this also shows that storing does not wait for a delivery.
TEST_F(LeaderBoardSubSystemTest, ScoreAndThenTheNewTotalAreCachedAndTheTotalStored) {
    StartSystems();
    Blocks().totalScore = 1000;
    board->SubmitScore(40, "border");
    EXPECT_EQ(StoredCache(), (Entries{{"border", 40}, {"total", 1040}}));
    EXPECT_EQ(Stored<data::UserBlocks>("Blocks_UserBlocks").totalScore, 1040);
}

TEST_F(LeaderBoardSubSystemTest, TotalStopsAtTheLargestScoreALeaderboardTakesInsteadOfWrapping) {
    StartSystems();
    // Starting 5 below the limit, adding 10 would end 5 above it, so the total has to stop at the
    // limit. The second call adds the largest int to a total already there, where a plain int
    // addition would overflow.
    Blocks().totalScore = platform::kMaxLeaderboardScore - 5;
    board->IncreaseTotalScore(10);
    EXPECT_EQ(Stored<data::UserBlocks>("Blocks_UserBlocks").totalScore, platform::kMaxLeaderboardScore);
    board->IncreaseTotalScore(std::numeric_limits<int>::max());
    EXPECT_EQ(Stored<data::UserBlocks>("Blocks_UserBlocks").totalScore, platform::kMaxLeaderboardScore);
}

// Three scores take different ways. The 200 comes from the earlier run and is replayed; the 150 is
// lower than the cached 200, so the cache drops it, yet its own submission still posts it; the 300
// is the first for its mode and is both cached and posted.
TEST_F(LeaderBoardSubSystemTest, OfflineScoresWaitForSignInThenADeliveryRemovesOnlyItsOwnEntry) {
    CacheBeforeStart({{"classic", 200}});
    StartSystems();
    DependenciesReady();
    board->InternalSubmitScore(150, "classic");
    board->InternalSubmitScore(300, "border");
    Frames(10);
    EXPECT_TRUE(services.reports.empty()) << "nothing is posted before sign-in";
    EXPECT_EQ(StoredCache(), (Entries{{"classic", 200}, {"border", 300}}));

    authen->RequestSignIn(nullptr);
    Frames(4);
    // The replay of the start, then this run's submissions, each once.
    EXPECT_EQ(services.reports,
              (Reports{{200, "board_classic"}, {150, "board_classic"}, {300, "board_border"}}));
    EXPECT_TRUE(StoredCache().empty()) << "the replayed 200 was delivered; 150 was never cached";
}

// The second half restarts on the same store: an entry left behind there would be replayed after
// sign-in and show up in the cleared reports.
TEST_F(LeaderBoardSubSystemTest, ADeliveredReplayLeavesTheCacheAndIsNotPostedAtTheNextStart) {
    CacheBeforeStart({{"classic", 300}, {"total", 900}});
    SignedIn();
    Frames(3);
    EXPECT_EQ(services.reports, (Reports{{300, "board_classic"}, {900, "board_total"}}));
    EXPECT_TRUE(StoredCache().empty());

    Restart();
    authen->RequestSignIn(nullptr);
    // Ten seconds of frames, long enough for a replay to appear if one were still pending.
    Frames(600);
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(LeaderBoardSubSystemTest, AFailedReportIsTriedAgainWithGrowingWaitsWhileTheGameRuns) {
    SignedIn();
    services.reportsSucceed = false;
    board->InternalSubmitScore(70, "limit");
    // At 60 frames a second this is 36,000 frames. The bounds of 5 and 15 attempts leave the exact
    // waits open while ruling out both a single try and a try on each frame.
    Frames(60 * 60 * 10);  // ten minutes of a service that keeps failing
    const auto attempts = services.reports.size();
    EXPECT_GE(attempts, 5u) << "tried again, without a restart";
    EXPECT_LE(attempts, 15u) << "the waits grow instead of trying every frame";
    EXPECT_EQ(StoredCache(), (Entries{{"limit", 70}}));

    services.reportsSucceed = true;
    // The next attempt may lie a full wait ahead, so the test runs for the longest one before it
    // expects the delivery.
    Frames(60 * 60 * 5);  // a wait is at most five minutes
    EXPECT_TRUE(StoredCache().empty());
    EXPECT_EQ(services.reports.back(), (Report{70, "board_limit"}));
}

TEST_F(LeaderBoardSubSystemTest, RefusedOrUnmappedScoresStayCached) {
    SignedIn();
    services.reportsSucceed = false;
    board->InternalSubmitScore(70, "limit");
    // No leaderboard record exists for this mode, so it is reported with an empty id. The entry
    // stays cached under its mode name.
    board->InternalSubmitScore(5, "unknown_mode");
    Frames(3);
    EXPECT_EQ(services.reports, (Reports{{70, "board_limit"}, {5, ""}}));
    EXPECT_EQ(StoredCache(), (Entries{{"limit", 70}, {"unknown_mode", 5}}));
}

// The cache keeps one entry per mode, but each submission has its own routine. All three scores
// are posted in the order they were made, although 10 and 20 were already replaced by 30 in the
// cache.
TEST_F(LeaderBoardSubSystemTest, RoutinesWaitingForSignInDeliverEachOnItsOwnAndNothingBlocks) {
    StartSystems();
    DependenciesReady();
    for (int score : {10, 20, 30}) board->InternalSubmitScore(score, "classic");
    Frames(600);  // ten seconds of frames go by while nobody is signed in
    EXPECT_TRUE(services.reports.empty());
    authen->RequestSignIn(nullptr);
    Frames(3);
    EXPECT_EQ(services.reports, (Reports{{10, "board_classic"}, {20, "board_classic"}, {30, "board_classic"}}));
    EXPECT_TRUE(StoredCache().empty());
}

TEST_F(LeaderBoardSubSystemTest, ShowLeaderBoardWhenSignedInShowsAtOnceWithoutSigningIn) {
    SignedIn();
    // SignedIn has already authenticated once, so the count is compared with its value here and
    // not with zero.
    const int signIns = services.authentications;
    board->ShowLeaderBoard("border");
    EXPECT_EQ(services.shownLeaderboards, (std::vector<std::string>{"board_border"}));
    EXPECT_EQ(services.authentications, signIns);
}

TEST_F(LeaderBoardSubSystemTest, ShowLeaderBoardSignsInFirstAndShowsNothingWhenThatFails) {
    StartSystems();
    DependenciesReady();
    // The first request ends with the failed sign-in. If it lingered, "classic" would be shown as
    // well once the later sign-in succeeds, and the last list would hold two boards.
    services.signInSucceeds = false;
    board->ShowLeaderBoard("classic");
    Frames();
    EXPECT_TRUE(services.shownLeaderboards.empty());
    EXPECT_FALSE(Authen().signIn);

    services.signInSucceeds = true;
    board->ShowLeaderBoard("total");
    // The fake answers on a later delivery, so an immediate check proves that showing the board
    // depends on the answer and not on the request.
    EXPECT_TRUE(services.shownLeaderboards.empty()) << "waits for the sign-in";
    Frames();
    EXPECT_EQ(services.shownLeaderboards, (std::vector<std::string>{"board_total"}));
    EXPECT_TRUE(Stored<data::UserAuthen>("Fundamental_Authen_UserAuthen").signIn);
}

}  // namespace
}  // namespace blocks::leaderboard::testing

namespace blocks::leaderboard::testing {
namespace {

// A score service that takes only the games it issued.
class VerifiedGamesTest : public LeaderBoardSubSystemTest {
protected:
    // Set before a test starts the subsystems, so they meet a verifying service from their first
    // frame.
    void SetUp() override {
        LeaderBoardSubSystemTest::SetUp();
        services.verifiesGames = true;
    }
    // The moves and the revive are arbitrary: the fake does not replay them, and the tests only
    // check that they arrive unchanged.
    static data::PlayedGameArgument Game(const std::string& id, int score) {
        return {id, "classic", "012345", {1}, score};
    }
    // Reads the store and not the live cache, so a removal that was never saved would be noticed.
    std::vector<std::string> StoredGames() {
        std::vector<std::string> ids;
        for (const auto& game : Stored<data::RequestCache>("Fundamental_RequestCache").playedGames)
            ids.push_back(game.gameId);
        return ids;
    }
};

TEST_F(VerifiedGamesTest, ScoresStayOnTheDeviceAndOnlyIssuedGamesAreSent) {
    SignedIn();
    Blocks().totalScore = 100;
    board->SubmitScore(40, "classic");
    // Without a game id there is nothing the service could match the game to, so it is not sent at
    // all, even after ten frames signed in.
    board->SubmitGame(Game("", 40));  // dealt from a local seed
    Frames(10);
    EXPECT_TRUE(services.reports.empty()) << "no bare score is posted";
    EXPECT_TRUE(services.games.empty());
    // 100 + 40 = 140: the total is kept on the device even though neither score is posted.
    EXPECT_EQ(Stored<data::UserBlocks>("Blocks_UserBlocks").totalScore, 140) << "the device's own total still grows";

    board->SubmitGame(Game("g-1", 40));
    Frames(3);
    ASSERT_EQ(services.games.size(), 1u);
    EXPECT_EQ(services.games[0].gameId, "g-1");
    EXPECT_EQ(services.games[0].moves, "012345");
    EXPECT_EQ(services.games[0].revives, std::vector<int>{1});
    EXPECT_EQ(services.games[0].score, 40);
    EXPECT_TRUE(StoredGames().empty()) << "delivered, it leaves the cache";
}

// One row per kind of answer. Only the failure without a refusal keeps the games cached, since
// trying again can still help there.
struct DeliveryCase {
    const char* name;
    bool succeeds;
    bool refused;
    bool staysCached;
};

class GameDeliveryTest : public VerifiedGamesTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(GameDeliveryTest, AGameLeavesTheCacheOnlyOnceTheServiceTookOrRefusedIt) {
    SignedIn();
    services.gamesSucceed = GetParam().succeeds;
    services.gamesRefused = GetParam().refused;
    board->SubmitGame(Game("g-2", 75));
    board->SubmitGame(Game("g-3", 10));
    Frames(60 * 60 * 10);  // ten minutes
    EXPECT_EQ(StoredGames(), GetParam().staysCached ? (std::vector<std::string>{"g-2", "g-3"}) : std::vector<std::string>{});
    if (GetParam().staysCached) {
        // Two games are pending, so the bounds are twice the 5 to 15 attempts expected of a single
        // score in the same ten minutes.
        EXPECT_GE(services.games.size(), 10u) << "tried again while the game runs";
        EXPECT_LE(services.games.size(), 30u) << "after growing waits";
        services.gamesSucceed = true;
        Frames(60 * 60 * 5);
        EXPECT_TRUE(StoredGames().empty());
    } else {
        // One send for each game: neither a success nor a refusal is followed by another try.
        EXPECT_EQ(services.games.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, GameDeliveryTest,
                         ::testing::Values(DeliveryCase{"Taken", true, false, false},
                                           DeliveryCase{"Unreachable", false, false, true},
                                           DeliveryCase{"Refused", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A send whose answer was lost (a time-out on a slow link) is tried again, and the service says
// it has the game already: that is a delivery, not a refusal worth a warning.
TEST_F(VerifiedGamesTest, AGameTheServiceHasAlreadyLeavesTheCacheWithoutAWarning) {
    // The sink keeps messages of level warning and above, so ordinary log lines cannot fail the
    // test.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    sink->set_level(spdlog::level::warn);
    spdlog::default_logger()->sinks().push_back(sink);
    SignedIn();
    services.gamesRefused = true;
    // The result is still marked as refused; this reason alone sets it apart from a real refusal.
    services.refusal = std::string(platform::kGameAlreadyReported);
    board->SubmitGame(Game("g-2", 75));
    Frames(60);
    // Removes the sink added above before the checks, so it does not stay on the global logger for
    // later tests. This relies on it still being the last one in the list.
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_TRUE(StoredGames().empty());
    EXPECT_EQ(services.games.size(), 1u);
    EXPECT_THAT(sink->last_formatted(), ::testing::IsEmpty());
}

TEST_F(VerifiedGamesTest, AGameCachedByAnEarlierRunIsSentOnceSignedInAndBareScoresAreDropped) {
    // Only put in memory here. CacheBeforeStart saves the whole cache record, so the game is
    // stored together with the bare score.
    Cache().playedGames.push_back(Game("g-4", 300));
    CacheBeforeStart({{"classic", 300}});
    StartSystems();
    DependenciesReady();
    Frames(10);
    EXPECT_TRUE(services.games.empty()) << "nothing is sent before sign-in";
    // The bare score goes without a sign-in, while the game has to wait for one.
    EXPECT_TRUE(StoredCache().empty()) << "bare scores are never taken here";
    EXPECT_EQ(StoredGames(), std::vector<std::string>{"g-4"});

    authen->RequestSignIn(nullptr);
    Frames(4);
    ASSERT_EQ(services.games.size(), 1u);
    EXPECT_EQ(services.games[0].gameId, "g-4");
    EXPECT_TRUE(StoredGames().empty());
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(VerifiedGamesTest, AGameAskedForIsAnsweredWithTheServicesTicketOrNone) {
    SignedIn();
    auto ticket = board->RequestGame("classic");
    ASSERT_TRUE(ticket);
    // The caller gets the ticket at once and polls it; the same object is filled in when the
    // answer is delivered.
    EXPECT_FALSE(ticket->answered) << "answered on a later frame";
    Frames(2);
    EXPECT_TRUE(ticket->answered);
    EXPECT_EQ(ticket->gameId, "game-board_classic");
    EXPECT_EQ(ticket->seed, 42u);

    services.issueSucceeds = false;
    auto offline = board->RequestGame("classic");
    Frames(2);
    // A failure also counts as an answer. The empty id is what tells the caller to go on without
    // an issued game.
    EXPECT_TRUE(offline->answered);
    EXPECT_TRUE(offline->gameId.empty());

    services.verifiesGames = false;
    // A null ticket means there is nothing to wait for, unlike a ticket that is not answered yet.
    EXPECT_FALSE(board->RequestGame("classic")) << "this device's own boards issue no games";
}

}  // namespace
}  // namespace blocks::leaderboard::testing
