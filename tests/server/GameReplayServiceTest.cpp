// Issued games on the service: only what the service replayed from the seed it issued
// reaches the boards; every other game is refused with its reason and leaves them as they were.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "InProcessService.h"
#include "Processes.h"
#include "data/json/Json.h"
#include "platform/text/WordFilter.h"
#include "server/ScoreService.h"
#include "server/SqliteScoreStore.h"
#include "puzzle/Replay.h"
#include "sim/GameSession.h"

namespace blocks::server {
namespace {

using Json = nlohmann::json;
using testing::InProcessService;
using testing::Reply;
using testing::TempFolder;

// Runs a score service in-process and plays whole games against it over its HTTP routes. A test
// registers a device for a token, has a game issued, lets the simulator play it from the issued
// seed, moves the clock on and sends the moves with their score; then it reads the boards. The
// store, the rules and the clock `now` are shared by the fixture and the service. The clock has to
// move between issue and report, because a report that comes sooner than its moves can be played
// is refused.
const std::string kClassic = "demo_leaderboard_classic";
const std::string kLimit = "demo_leaderboard_limit";
const std::string kTotal = "demo_leaderboard_total";
const std::string kDaily = "demo_leaderboard_daily";
// Microseconds, as the service's clock counts. 1,800,000,000 seconds leave 28,800 over whole days,
// so the tests begin at 08:00 UTC with 16 hours of the day still to come.
constexpr std::int64_t kStart = 1'800'000'000LL * 1'000'000;
constexpr std::int64_t kMinute = 60'000'000;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

class GameReplayServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulator plays by these same rules, so an honest game's score matches the one the
        // service gets from its replay.
        rules = LoadGameRules(std::string(BLOCKS_ASSETS_DIR) + "/DefaultMaster.json");
        // The service asks this for the time at each use, so adding to `now` moves its clock
        // without any waiting.
        auto clock = [this] { return now.load(); };
        auto games = std::make_shared<GameReplayRoutes>(store, GameTickets("a test key of thirty-two bytes..."), rules,
                                                        clock);
        running = std::make_unique<InProcessService>(std::make_unique<ScoreService>(
            store, SessionTokens("a test key of thirty-two bytes..."),
            NameRules(std::make_shared<platform::WordFilter>(platform::WordPattern({"bad"}), platform::WordPattern({}))),
            ServiceOptions{.boards = {kClassic, kLimit, kTotal, kDaily}, .maxBodyBytes = 16384, .threads = 4,
                           .nowMicros = clock, .games = games}));
        ASSERT_GT(running->Port(), 0);
        ASSERT_TRUE(running->Ready());
    }

    // A default or {} body is a null Json and goes out as an empty string, not as the text "null".
    Reply Call(const std::string& method, const std::string& path, const Json& body = {}, const std::string& token = "") {
        return running->Call(method, path, body.is_null() ? "" : body.dump(), token);
    }
    // The secret follows from the device name, so different names make different players. A reply
    // without a token gives an empty string, and the calls made with it fail later.
    std::string Token(const std::string& device) {
        return Call("POST", "/v1/players", Json{{"device", device}, {"secret", "the-secret-of-" + device}})
            .body.value("token", "");
    }

    struct Issued {
        std::string gameId;
        std::uint64_t seed = 0;
        bool ranked = false;
    };
    // A refusal is only recorded as a failure here: the test goes on with an empty id and seed 0,
    // so the first error printed is the one to read.
    Issued Issue(const std::string& token, const std::string& board = kClassic) {
        auto reply = Call("POST", "/v1/games", Json{{"leaderboard", board}}, token);
        EXPECT_EQ(reply.status, 201) << reply.body;
        // The type of the default decides the type that is read: a plain 0 would read the seed as
        // an int and cut a 64-bit value.
        return {reply.body.value("gameId", ""), reply.body.value("seed", std::uint64_t{0}),
                reply.body.value("ranked", false)};
    }
    // The game the simulator's player plays from the issued seed.
    sim::GameResult Play(const Issued& issued, const std::string& board = kClassic) {
        // The session needs a trace to write to, but nothing here reads it. The same seed and
        // board give the same game again, which the daily tests rely on.
        sim::Trace trace;
        return sim::GameSession(0, rules.modes.at(board), trace, issued.seed).Play();
    }
    // The game's id is not in the report; Send puts it in the path.
    static Json Report(const sim::GameResult& game) {
        return Json{{"moves", game.record.moves}, {"revives", game.record.revives}, {"score", game.score}};
    }
    // Leaves the clock alone, so the caller has to move `now` on first.
    Reply Send(const std::string& token, const std::string& gameId, const Json& body) {
        return Call("POST", "/v1/games/" + gameId, body, token);
    }
    // Gives the body alone without checking the status, so a refused request shows up as missing
    // entries.
    Json Board(const std::string& token, const std::string& board, const std::string& span = "all") {
        return Call("GET", "/v1/leaderboards/" + board + "?span=" + span, {}, token).body;
    }
    Json Daily(const std::string& token) {
        auto reply = Call("GET", "/v1/daily", {}, token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }

    GameRules rules;
    TempFolder folder{"games"};
    // Declared after the folder, so the database is closed before the folder that holds its file
    // goes.
    SqliteScoreStore store{(folder / "scores.db").string()};
    // Atomic because the service's threads read it while the test moves it.
    std::atomic<std::int64_t> now{kStart};
    // The last member is destroyed first, so the service has gone before the clock and the store
    // it uses.
    std::unique_ptr<InProcessService> running;
};

TEST_F(GameReplayServiceTest, VerifiedGamesOfTwoPlayersAreRankedAndTheTotalIsTheirSum) {
    auto ann = Token("ann-phone");
    auto bob = Token("bob-phone");
    std::vector<int> annScores;
    for (int game = 0; game < 2; ++game) {
        auto issued = Issue(ann);
        auto played = Play(issued);
        now += 10 * kMinute;
        auto reply = Send(ann, issued.gameId, Report(played));
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.body["score"], played.score);
        annScores.push_back(played.score);
    }
    auto issued = Issue(bob);
    auto played = Play(issued);
    now += 10 * kMinute;
    ASSERT_EQ(Send(bob, issued.gameId, Report(played)).status, 200);

    const int annBest = std::max(annScores[0], annScores[1]);
    // All three games fall within half an hour of one day, so every span has to show the same. The
    // classic board keeps a player's best and the total adds up: games of 300 and 200 would show
    // 300 and 500.
    for (const std::string span : {"all", "week", "day"}) {
        auto page = Board(ann, kClassic, span);
        ASSERT_EQ(page["entries"].size(), 2u) << page;
        EXPECT_EQ(page["self"]["s"], annBest) << span;
        auto total = Board(ann, kTotal, span);
        EXPECT_EQ(total["self"]["s"], annScores[0] + annScores[1]) << span;
    }
}

// A bare score with no game behind it gets 403 even with a valid token, as SetUp asks for nothing
// else, and the board stays empty.
TEST_F(GameReplayServiceTest, ScoreReportsOfVersionOneAreOffUnlessAskedFor) {
    auto ann = Token("ann-phone");
    auto reply = Call("POST", "/v1/leaderboards/" + kClassic + "/scores", Json{{"score", 999999999}}, ann);
    EXPECT_EQ(reply.status, 403);
    EXPECT_TRUE(Board(ann, kClassic)["entries"].empty());
}

struct Tamper {
    const char* name;
    // Changes what is sent (the report, the game id, the sender, the clock) before it goes.
    std::function<void(Json& report, std::string& gameId, bool& byAnother, std::int64_t& wait)> change;
    // A part of the error text that has to come back, so a case refused for some other reason
    // fails.
    const char* reason;
    friend void PrintTo(const Tamper& tamper, std::ostream* out) { *out << tamper.name; }
};

class TamperedGameTest : public GameReplayServiceTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(TamperedGameTest, IsRefusedAndNothingIsStored) {
    auto ann = Token("ann-phone");
    auto bob = Token("bob-phone");
    auto issued = Issue(ann);
    auto played = Play(issued);
    // The cases below edit the second move and cut off the last two, so the game has to be long
    // enough for both.
    ASSERT_GT(played.moves, 6);
    Json report = Report(played);
    std::string gameId = issued.gameId;
    bool byAnother = false;
    std::int64_t wait = 10 * kMinute;
    GetParam().change(report, gameId, byAnother, wait);
    // Eight days for the expired case, one second for the hasty one and ten minutes for the
    // others.
    now += wait;
    auto reply = Send(byAnother ? bob : ann, gameId, report);
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_NE(reply.body.value("error", "").find(GetParam().reason), std::string::npos) << reply.body;
    for (const auto& board : {kClassic, kTotal}) EXPECT_TRUE(Board(ann, board)["entries"].empty()) << board;
    // The honest report of the same game still counts: the refusal settled nothing.
    if (!byAnother && gameId == issued.gameId && wait < 86'400LL * 1'000'000) {
        // The hasty case has used only one second so far; ten more minutes make the honest report
        // late enough. The expired game is left out by the limit of one day above.
        now += 10 * kMinute;
        EXPECT_EQ(Send(ann, issued.gameId, Report(played)).status, 200);
    }
}

// Returns a reference into the report, so an edit through it changes what is sent. It throws if
// "moves" is not a string.
std::string& Moves(Json& report) { return report["moves"].get_ref<std::string&>(); }

// A move takes three characters, the first of them the tray slot. With moves "012345", the
// occupied cell case sends "012012" and the tray case "012045". Cutting six characters drops two
// moves but keeps the whole game's score, so it fails with the same reason as a score one too
// high. The forged id swaps its last character for a 0 or a 1, whichever it was not.
INSTANTIATE_TEST_SUITE_P(
    Reports, TamperedGameTest,
    ::testing::Values(
        Tamper{"OntoAnOccupiedCell",
               [](Json& r, std::string&, bool&, std::int64_t&) { Moves(r).replace(3, 3, Moves(r).substr(0, 3)); },
               "cannot have been played"},
        Tamper{"APieceNotInTheTray",
               [](Json& r, std::string&, bool&, std::int64_t&) { Moves(r)[3] = Moves(r)[0]; }, "no longer in the tray"},
        Tamper{"AnExtraRevive", [](Json& r, std::string&, bool&, std::int64_t&) { r["revives"] = {3, 5}; },
               "more revives than the mode allows"},
        Tamper{"AScoreOneHigher", [](Json& r, std::string&, bool&, std::int64_t&) { r["score"] = r["score"].get<int>() + 1; },
               "is not the moves' score"},
        Tamper{"ATruncatedMoveList", [](Json& r, std::string&, bool&, std::int64_t&) { Moves(r).resize(Moves(r).size() - 6); },
               "is not the moves' score"},
        Tamper{"AnotherPlayersGame", [](Json&, std::string&, bool& another, std::int64_t&) { another = true; },
               "no such game was issued to this player"},
        Tamper{"AForgedGameId", [](Json&, std::string& id, bool&, std::int64_t&) { id.back() = id.back() == '0' ? '1' : '0'; },
               "no such game was issued to this player"},
        Tamper{"AnExpiredGame", [](Json&, std::string&, bool&, std::int64_t& wait) { wait = 8 * 86'400LL * 1'000'000; },
               "expired"},
        Tamper{"SoonerThanItsMovesCanBePlayed", [](Json&, std::string&, bool&, std::int64_t& wait) { wait = 1'000'000; },
               "sooner than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameReplayServiceTest, AGameArrivingTwiceCountsOnce) {
    auto ann = Token("ann-phone");
    auto issued = Issue(ann);
    auto played = Play(issued);
    now += 10 * kMinute;
    ASSERT_EQ(Send(ann, issued.gameId, Report(played)).status, 200);
    auto again = Send(ann, issued.gameId, Report(played));
    EXPECT_EQ(again.status, 422);
    EXPECT_NE(again.body.value("error", "").find("already reported"), std::string::npos) << again.body;
    // Counting the second arrival would have made this twice the score.
    EXPECT_EQ(Board(ann, kTotal)["self"]["s"], played.score);
}

// The replay cannot see a timed game's clock: the time between issue and report must fit the
// moves, and the clock with its restarts.
TEST_F(GameReplayServiceTest, ATimedGameArrivingLaterThanItsClockAllowsIsRefused) {
    auto ann = Token("ann-phone");
    auto issued = Issue(ann, kLimit);
    auto played = Play(issued, kLimit);
    // A whole day is far too long for the timed game but short of its expiry, so the reason has to
    // be the clock.
    now += 24 * 60 * kMinute;
    auto late = Send(ann, issued.gameId, Report(played));
    EXPECT_EQ(late.status, 422);
    EXPECT_NE(late.body.value("error", "").find("later than its clock allows"), std::string::npos) << late.body;

    auto next = Issue(ann, kLimit);
    auto inTime = Play(next, kLimit);
    // Three minutes from this game's own issue are enough for its moves and still within its
    // clock; the day spent on the first game does not count against it.
    now += 3 * kMinute;
    EXPECT_EQ(Send(ann, next.gameId, Report(inTime)).status, 200);
}

// Each request has one thing wrong and gets its own status: a board that is only summed 422, an
// unknown board 404, no token 401 and a body without the "leaderboard" field 400.
TEST_F(GameReplayServiceTest, GamesAreIssuedOnlyForPlayedBoards) {
    auto ann = Token("ann-phone");
    EXPECT_EQ(Call("POST", "/v1/games", Json{{"leaderboard", kTotal}}, ann).status, 422);
    EXPECT_EQ(Call("POST", "/v1/games", Json{{"leaderboard", "nope"}}, ann).status, 404);
    EXPECT_EQ(Call("POST", "/v1/games", Json{{"leaderboard", kClassic}}).status, 401);
    EXPECT_EQ(Call("POST", "/v1/games", Json{{"board", kClassic}}, ann).status, 400);
}

// The daily board deals every player the day's game: the seed follows from the service's key
// and its date, nobody's request.
TEST_F(GameReplayServiceTest, EveryPlayerGetsTheSameDailyGameOnADayAndAnotherTheNextDay) {
    auto ann = Token("ann-phone");
    auto bob = Token("bob-phone");
    auto annToday = Issue(ann, kDaily);
    // Takes the clock from 08:00 to 11:00 of the same day: the seed has to depend on the date and
    // not on the moment of asking.
    now += 3 * 60 * kMinute;
    auto bobToday = Issue(bob, kDaily);
    EXPECT_EQ(annToday.seed, bobToday.seed);
    // The simulator plays the same way from the same deals, so equal move lists show that the
    // deals were equal.
    EXPECT_EQ(Play(annToday, kDaily).record.moves, Play(bobToday, kDaily).record.moves) << "the same deals";
    EXPECT_NE(Issue(ann).seed, annToday.seed) << "a classic game is not the daily's";

    now += kDay;
    auto annTomorrow = Issue(ann, kDaily);
    EXPECT_NE(annTomorrow.seed, annToday.seed);
    EXPECT_NE(Play(annTomorrow, kDaily).record.moves, Play(annToday, kDaily).record.moves);
    EXPECT_EQ(Issue(bob, kDaily).seed, annTomorrow.seed);
}

// One ranked attempt a day: a second daily game is replayed and answered, and counts nowhere.
// Yesterday's ranking stays readable once the next day has begun.
TEST_F(GameReplayServiceTest, OnlyThePlayersFirstDailyGameOfTheDayIsRanked) {
    auto ann = Token("ann-phone");
    auto bob = Token("bob-phone");
    auto before = Daily(ann);
    EXPECT_EQ(before["leaderboard"], kDaily);
    EXPECT_EQ(before["played"], false);
    EXPECT_TRUE(before["self"].is_null());
    // 86,400 - 28,800 gives 57,600 seconds, the 16 hours left until midnight UTC.
    EXPECT_EQ(before["nextInSeconds"], 86'400 - (kStart / 1'000'000) % 86'400);

    // Ann leaves her first attempt early: it counts with the score its few moves made.
    auto first = Issue(ann, kDaily);
    EXPECT_TRUE(first.ranked);
    EXPECT_EQ(Daily(ann)["played"], true) << "the attempt is spent once issued";
    auto full = Play(first, kDaily);
    ASSERT_GT(full.moves, 6);
    // Nine characters are the first three moves, and the empty braces mean no revives.
    puzzle::GameRecord early{first.gameId, first.seed, full.record.moves.substr(0, 9), {}};
    // Replays the shortened game here to learn the score the service will work out, since a report
    // with any other score is refused.
    const int earlyScore = puzzle::Replay(rules.modes.at(kDaily), early).score;
    // The checks below tell the two attempts apart by their scores, so these must not be equal.
    ASSERT_LT(earlyScore, full.score);
    now += 10 * kMinute;
    // Json::array() sends an empty list, where {} would send null.
    auto ranked = Send(ann, first.gameId, Json{{"moves", early.moves}, {"revives", Json::array()}, {"score", earlyScore}});
    ASSERT_EQ(ranked.status, 200) << ranked.body;
    EXPECT_EQ(ranked.body["ranked"], true);

    auto second = Issue(ann, kDaily);
    EXPECT_FALSE(second.ranked);
    EXPECT_EQ(second.seed, first.seed);
    now += 10 * kMinute;
    // The second game has the first one's seed, so playing it through gives the score of `full`
    // again.
    auto again = Send(ann, second.gameId, Report(Play(second, kDaily)));
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body["score"], full.score) << "replayed all the same";
    EXPECT_EQ(again.body["ranked"], false);
    EXPECT_EQ(again.body["total"], earlyScore) << "nor does it add to the total";

    auto bobGame = Issue(bob, kDaily);
    now += 10 * kMinute;
    // Bob plays the same deals to the end and scores `full`, which puts him above Ann's early
    // score and makes her second.
    ASSERT_EQ(Send(bob, bobGame.gameId, Report(Play(bobGame, kDaily))).status, 200);
    auto status = Daily(ann);
    EXPECT_EQ(status["self"]["s"], earlyScore);
    EXPECT_EQ(status["self"]["r"], 2);
    EXPECT_EQ(Board(ann, kDaily, "day")["entries"].size(), 2u);

    // A full day later it is the next date, 08:30 by the service's clock: the attempt is open
    // again and the two results move from "day" to "yesterday".
    now += kDay;
    auto nextDay = Daily(ann);
    EXPECT_EQ(nextDay["played"], false);
    EXPECT_TRUE(nextDay["self"].is_null());
    // The day is a running number that goes up by one at each date.
    EXPECT_EQ(nextDay["day"], before["day"].get<std::int64_t>() + 1);
    EXPECT_TRUE(Board(ann, kDaily, "day")["entries"].empty());
    auto yesterday = Board(ann, kDaily, "yesterday");
    ASSERT_EQ(yesterday["entries"].size(), 2u) << yesterday;
    EXPECT_EQ(yesterday["entries"][0]["s"], full.score) << "Bob's whole game";
    EXPECT_EQ(yesterday["self"]["s"], earlyScore);
}

}  // namespace
}  // namespace blocks::server
