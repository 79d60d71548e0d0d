// Every store keeps the same promises; each case runs against each store.
#include "Processes.h"
#include "RedisCluster.h"
#include "server/RedisScoreStore.h"
#include "server/SqliteScoreStore.h"
#include "server/StoreAddress.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

namespace blocks::server {
namespace {

using testing::TempFolder;

// A name for the test output and a way to open a new, empty store. The folder is for stores that
// keep a file; the two Redis kinds ignore it.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<ScoreStore>(TempFolder&)> open;
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// All time, the week and the day, in that order. Day 20446 is two days into the week that starts
// on day 20444, so day 20447 belongs to the same week.
const std::vector<PeriodKey> kNow{"all", "w20444", "d20446"};
const std::string kBoard = "demo_leaderboard_classic";

// SetUp() opens a store for each test, so no test sees another's players or scores. The folder is
// declared before the store and therefore outlives it.
class StoreContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().open(folder); }
    void TearDown() override { store.reset(); }

    // Registers the device and returns the id the store settled on: "ann" gives "player-ann".
    // Calling it again for the same device gives the same id.
    std::string Player(const std::string& device) {
        return store->Register(device, "digest-" + device, "player-" + device).playerId;
    }

    TempFolder folder{"store"};
    std::unique_ptr<ScoreStore> store;
};

// The second call offers another digest and another id, and both are ignored: the answer carries
// what was stored first. The caller can compare its secret with that digest.
TEST_P(StoreContractTest, ADeviceRegistersOnceAndKeepsItsAccount) {
    auto first = store->Register("phone", "digest", "p1");
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.playerId, "p1");
    auto again = store->Register("phone", "other digest", "p2");
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.playerId, "p1");
    EXPECT_EQ(again.secretDigest, "digest") << "the first secret stays the device's";
}

TEST_P(StoreContractTest, RacingFirstRegistrationsOfOneDeviceMakeOneAccount) {
    std::vector<std::thread> racers;
    // Sized before the threads start, so that each racer writes its own element and nothing is
    // moved under it.
    std::vector<DeviceAccount> accounts(8);
    for (int i = 0; i < 8; ++i)
        racers.emplace_back([&, i] { accounts[i] = store->Register("racer", "d", "p" + std::to_string(i)); });
    for (auto& racer : racers) racer.join();
    std::set<std::string> ids;
    int created = 0;
    for (const auto& account : accounts) {
        ids.insert(account.playerId);
        // Adds 1 for each racer told that it created the account, so a total of 1 means that
        // exactly one was.
        created += account.created;
    }
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(created, 1);
}

TEST_P(StoreContractTest, AReportKeepsTheBestScoreInEveryPeriod) {
    auto ann = Player("ann");
    EXPECT_EQ(store->Report(kBoard, kNow, ann, 120, 1).best, 120);
    EXPECT_EQ(store->Report(kBoard, kNow, ann, 80, 2).best, 120) << "a lower score never replaces the best";
    // A new day: the day starts again from the new score, the week and all time keep 120.
    std::vector<PeriodKey> nextDay{"all", "w20444", "d20447"};
    // The answer's best is still 120 although the new day's own best is 50, so it does not come
    // from the day's key.
    EXPECT_EQ(store->Report(kBoard, nextDay, ann, 50, 3).best, 120);
    EXPECT_EQ(store->Page(kBoard, "d20447", ann, 1, 10).self->score, 50);
    EXPECT_EQ(store->Page(kBoard, "d20446", ann, 1, 10).self->score, 120);
    EXPECT_EQ(store->Page(kBoard, "w20444", ann, 1, 10).self->score, 120);
    EXPECT_FALSE(store->Page("demo_leaderboard_border", "all", ann, 1, 10).self) << "boards are separate";
}

// The last argument of Report() is when the score was reached, and that settles ties, not the
// order of the calls. Dan reports last but with time 5, so he stands before bob (10) and ann (20),
// and only cid's 500 is above him.
TEST_P(StoreContractTest, RanksOrderByScoreThenByWhoReachedItFirst) {
    auto ann = Player("ann"), bob = Player("bob"), cid = Player("cid"), dan = Player("dan");
    store->Report(kBoard, kNow, bob, 300, 10);
    store->Report(kBoard, kNow, ann, 300, 20);
    store->Report(kBoard, kNow, cid, 500, 30);
    EXPECT_EQ(store->Report(kBoard, kNow, dan, 300, 5).rank, 2) << "dan reached 300 first";
    // Were the time to move to 40 here, bob would fall behind ann, who reached 300 at 20.
    store->Report(kBoard, kNow, bob, 300, 40);  // reaching the same score again changes nothing
    store->SetName(ann, "Ann");

    auto page = store->Page(kBoard, "all", bob, 1, 10);
    ASSERT_EQ(page.entries.size(), 4u);
    std::vector<std::string> order;
    for (const auto& entry : page.entries) order.push_back(entry.playerId);
    EXPECT_EQ(order, (std::vector<std::string>{cid, dan, bob, ann}));
    EXPECT_EQ(page.entries[3].name, "Ann");
    EXPECT_EQ(page.entries[3].rank, 4);
    ASSERT_TRUE(page.self);
    EXPECT_EQ(page.self->rank, 3);
    EXPECT_EQ(page.self->score, 300);
    EXPECT_FALSE(page.more);
}

// Seven players score 100 down to 94, so player i has rank i + 1. From rank 4 a page of 3 shows
// ranks 4 to 6 and rank 7 remains, so more follow. From rank 5 it ends at 7 and none do. From rank
// 8 it is empty, which is not an error.
TEST_P(StoreContractTest, PagesStartAtAGivenRankAndSayWhetherMoreFollow) {
    std::vector<std::string> players;
    for (int i = 0; i < 7; ++i) {
        players.push_back(Player("p" + std::to_string(i)));
        store->Report(kBoard, kNow, players.back(), 100 - i, i);
    }
    struct Case {
        std::int64_t from;
        int count;
        size_t entries;
        bool more;
        std::int64_t firstRank;
    };
    for (auto [from, count, entries, more, firstRank] : std::vector<Case>{
             {1, 3, 3, true, 1}, {4, 3, 3, true, 4}, {5, 3, 3, false, 5}, {7, 10, 1, false, 7}, {8, 10, 0, false, 0}}) {
        auto page = store->Page(kBoard, "all", players[0], from, count);
        ASSERT_EQ(page.entries.size(), entries) << "from " << from;
        EXPECT_EQ(page.more, more) << "from " << from;
        // An empty page has no first entry to look at, and the firstRank of 0 in that row is never
        // used.
        if (entries) {
            EXPECT_EQ(page.entries[0].rank, firstRank);
            EXPECT_EQ(page.entries[0].playerId, players[firstRank - 1]);
            EXPECT_EQ(page.entries[0].score, 100 - (firstRank - 1));
        }
        ASSERT_TRUE(page.self) << "the caller's own entry comes with every page";
        EXPECT_EQ(page.self->rank, 1);
    }
    EXPECT_FALSE(store->Page(kBoard, "all", "nobody", 1, 3).self);
}

// One thread raises ann's score from 2 to 1500 while this one keeps reading. A store that removed
// an entry before writing the new one, or read the score and its place in separate steps, could
// show a page without her.
TEST_P(StoreContractTest, APlayerReadingPagesWhileTheirScoreRisesAlwaysFindsTheirOwnEntry) {
    auto ann = Player("ann");
    // Bob stays far ahead and the pages hold one entry, so ann is never in the list and her own
    // entry has to be looked up separately.
    store->Report(kBoard, kNow, Player("bob"), 1'000'000, 1);
    store->Report(kBoard, kNow, ann, 1, 2);
    std::atomic<bool> rising{true};
    std::thread reporter([&] {
        for (int score = 2; score <= 1500; ++score) store->Report(kBoard, kNow, ann, score, score);
        rising = false;
    });
    int reads = 0, missing = 0;
    std::int64_t seen = 0, fallen = 0;
    // The flag is cleared after the last report, so reads go on for as long as the score can
    // change.
    while (rising) {
        auto page = store->Page(kBoard, "all", ann, 1, 1);
        ++reads;
        if (!page.self) {
            ++missing;
            continue;
        }
        // Compared with the read before it: reports only raise the score, so a lower value would
        // mean that an older state was shown after a newer one.
        if (page.self->score < seen) ++fallen;
        seen = page.self->score;
    }
    reporter.join();
    EXPECT_EQ(missing, 0) << "of " << reads << " pages read";
    EXPECT_EQ(fallen, 0) << "a page showed a lower score than one read before it";
}

// An import merges by the same rules as a report. "early" keeps 200 from time 1 although the
// import brings 100, and stands before "late", who reached 200 at time 5. None of these ids is
// registered, so ranking does not require an account.
TEST_P(StoreContractTest, AnImportRanksAsTheSameReportsWould) {
    store->Report(kBoard, kNow, "early", 200, 1);
    store->Import(kBoard, kNow, {{"late", 200, 5}, {"top", 900, 3}, {"early", 100, 9}, {"low", 5, 2}});
    auto page = store->Page(kBoard, "d20446", "early", 1, 10);
    std::vector<std::pair<std::string, std::int64_t>> order;
    for (const auto& entry : page.entries) order.emplace_back(entry.playerId, entry.score);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, std::int64_t>>{{"top", 900}, {"early", 200}, {"late", 200}, {"low", 5}}));
}

TEST_P(StoreContractTest, NamesBelongToKnownPlayers) {
    auto ann = Player("ann");
    EXPECT_TRUE(store->SetName(ann, "Ann"));
    EXPECT_EQ(store->Name(ann), "Ann");
    EXPECT_FALSE(store->SetName("nobody", "Ghost"));
    EXPECT_EQ(store->Name("nobody"), "");
}

// Looks at the name in both places a page carries it, the list of entries and the caller's own
// entry, on two boards. A store that keeps copies of names has to update all of them.
TEST_P(StoreContractTest, ARenamedPlayerShowsTheNewNameOnEveryBoardTheyRankOn) {
    auto ann = Player("ann"), bob = Player("bob");
    const std::vector<std::string> boards{kBoard, "demo_leaderboard_border"};
    for (const auto& board : boards) {
        store->Report(board, kNow, ann, 50, 1);
        store->Report(board, kNow, bob, 40, 2);
    }
    for (const auto& name : {"Ann", "Anna", ""}) {
        ASSERT_TRUE(store->SetName(ann, name));
        for (const auto& board : boards) {
            // Ann's 50 is ahead of bob's 40, so she is the first entry even when bob is the one
            // asking.
            EXPECT_EQ(store->Page(board, "all", bob, 1, 10).entries.at(0).name, name) << board;
            EXPECT_EQ(store->Page(board, "all", ann, 1, 10).self->name, name) << board;
        }
    }
}

TEST_P(StoreContractTest, HostileTextIsStoredAsTextAndNothingElse) {
    // Quotes, SQL, Redis protocol and hash-tag braces: each must come back exactly as sent.
    const std::vector<std::string> hostile{"x'); DROP TABLE scores; --", "*3\r\n$3\r\nDEL\r\n$1\r\nk\r\n",
                                           "a}{b:\"c\"\\", std::string("nul\0in", 6), "\xF0\x9F\x99\x82 \u00e9"};
    // The same text goes in as the device, the digest and the name, and comes back through the
    // account and the page. One sample has a zero byte inside, so a store must go by the length
    // and not stop at the first zero.
    for (size_t i = 0; i < hostile.size(); ++i) {
        auto account = store->Register(hostile[i], hostile[i], "hostile" + std::to_string(i));
        EXPECT_EQ(account.secretDigest, hostile[i]);
        ASSERT_TRUE(store->SetName(account.playerId, hostile[i]));
        // The scores differ, so all five players hold places of their own on one board and the
        // count below finds each of them.
        store->Report(kBoard, kNow, account.playerId, 10 + static_cast<int>(i), static_cast<std::int64_t>(i));
        EXPECT_EQ(store->Page(kBoard, "all", account.playerId, 1, 10).self->name, hostile[i]);
    }
    EXPECT_EQ(store->Page(kBoard, "all", "", 1, 100).entries.size(), hostile.size()) << "every table is still there";
}

// Keeps a plain map of what the store should hold, sorts it by the ranking rules, and compares the
// store's pages and ranks with it. The generator's output is fixed by the C++ standard, so a
// failure comes back the same way on each run.
TEST_P(StoreContractTest, RanksAndPagesFollowTheOrderOverAWideRangeOfScores) {
    // Scores from a fixed seed over many orders of magnitude, with ties and raised bests.
    std::mt19937_64 random(77);
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> best;  // player -> (score, reached)
    for (int i = 0; i < 400; ++i) {
        auto player = "p" + std::to_string(random() % 250);
        auto magnitude = static_cast<int>(random() % 34);
        // The upper limit is a power of two from 2^0 to 2^33, so scores run from 0 to beyond 32
        // bits. Every ninth report is exactly 4096, which makes the ties.
        std::int64_t score = (i % 9 == 0) ? 4096 : static_cast<std::int64_t>(random() % (std::uint64_t{1} << magnitude));
        store->Report(kBoard, kNow, player, score, i);
        // Starts from -1 so that a first score of 0 still counts as better. For a player already
        // in the map, try_emplace changes nothing and returns the existing entry.
        auto& kept = best.try_emplace(player, -1, 0).first->second;
        // Strictly greater: an equal score keeps the time at which it was first reached, as the
        // store must.
        if (score > kept.first) kept = {score, i};
    }
    std::vector<std::pair<std::string, std::pair<std::int64_t, std::int64_t>>> order(best.begin(), best.end());
    // Higher score first, then the earlier time, then the greater id. Each report in this test has
    // a time of its own, so the last rule never decides here, but it keeps the order complete.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second.first != b.second.first) return a.second.first > b.second.first;
        if (a.second.second != b.second.second) return a.second.second < b.second.second;
        return a.first > b.first;
    });
    const auto players = static_cast<std::int64_t>(order.size());
    // Ranks up to 128 are read below, so there must be clearly more players than that.
    ASSERT_GT(players, 150);
    for (std::int64_t from : {std::int64_t{1}, std::int64_t{2}, std::int64_t{37}, std::int64_t{64}, std::int64_t{65},
                              std::int64_t{128}, players - 3, players}) {
        // Asks as the very player expected at rank `from`, so that the caller's own rank must
        // equal it. Near the end fewer than 7 entries come back: 4 from players - 3, and 1 from
        // the last rank.
        auto page = store->Page(kBoard, "all", order[static_cast<size_t>(from - 1)].first, from, 7);
        ASSERT_FALSE(page.entries.empty()) << "from " << from;
        for (size_t i = 0; i < page.entries.size(); ++i) {
            const auto& expected = order[static_cast<size_t>(from - 1) + i];
            EXPECT_EQ(page.entries[i].playerId, expected.first) << "rank " << from + static_cast<std::int64_t>(i);
            EXPECT_EQ(page.entries[i].score, expected.second.first);
        }
        ASSERT_TRUE(page.self);
        EXPECT_EQ(page.self->rank, from) << "the caller's own rank";
    }
    // A score of 0 cannot beat any stored best, so this report changes nothing and the answer must
    // still give the last rank.
    auto reported = store->Report(kBoard, kNow, order.back().first, 0, 10'000);
    EXPECT_EQ(reported.rank, static_cast<std::int64_t>(order.size())) << "the last player's rank from a report";
}

// The count includes the request being counted, so the first call gives 1. Players and windows are
// counted apart from each other.
TEST_P(StoreContractTest, RequestsAreCountedPerPlayerAndWindow) {
    EXPECT_EQ(store->CountRequest("ann", 7), 1);
    EXPECT_EQ(store->CountRequest("ann", 7), 2);
    EXPECT_EQ(store->CountRequest("bob", 7), 1);
    EXPECT_EQ(store->CountRequest("ann", 8), 1) << "a new window starts from one";
    EXPECT_TRUE(store->Healthy());
}

// An issued game is found only under its player, settles once, and adds to the player's sum
// of verified games only when it counts; a board's second game under one key is not ranked,
// and the first one's key is known.
TEST_P(StoreContractTest, IssuedGamesSettleOnceAndSumTheirScores) {
    auto first = store->IssueGame({"g1.aa", "ann", kBoard, 12345, 1'000}, "");
    EXPECT_TRUE(first.ranked);
    auto found = store->FindGame("ann", "g1.aa");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->board, kBoard);
    EXPECT_EQ(found->seed, 12345u);
    EXPECT_EQ(found->issuedAt, 1'000);
    EXPECT_FALSE(found->settled);
    EXPECT_FALSE(store->FindGame("bob", "g1.aa")) << "another player's game";
    EXPECT_FALSE(store->FindGame("ann", "g1.zz"));

    // SettleGame() returns the player's new sum of verified games, or nothing when there is no
    // open game of that player under the id. A repeated call therefore cannot add the score twice.
    EXPECT_EQ(store->SettleGame("ann", "g1.aa", 40, true), std::optional<std::int64_t>(40));
    EXPECT_EQ(store->SettleGame("ann", "g1.aa", 40, true), std::nullopt) << "a game settles once";
    EXPECT_TRUE(store->FindGame("ann", "g1.aa")->settled);
    EXPECT_EQ(store->SettleGame("bob", "g1.aa", 40, true), std::nullopt);

    store->IssueGame({"g1.bb", "ann", kBoard, 1, 2'000}, "");
    // 40 from the first game and 2 from this one.
    EXPECT_EQ(store->SettleGame("ann", "g1.bb", 2, true), std::optional<std::int64_t>(42));

    // The once-key holds per player and board. Ann's second game under "day9" is still issued and
    // can be found, but not ranked, while bob's first under that key and ann's first under "day10"
    // are.
    EXPECT_TRUE(store->IssueGame({"g1.d1", "ann", "daily", 7, 3'000}, "day9").ranked);
    EXPECT_FALSE(store->IssueGame({"g1.d2", "ann", "daily", 7, 3'001}, "day9").ranked);
    EXPECT_FALSE(store->FindGame("ann", "g1.d2")->ranked);
    EXPECT_TRUE(store->IssueGame({"g1.d3", "bob", "daily", 7, 3'002}, "day9").ranked);
    EXPECT_TRUE(store->IssueGame({"g1.d4", "ann", "daily", 8, 3'003}, "day10").ranked);
    EXPECT_TRUE(store->HasOnceGame("ann", "daily", "day9"));
    EXPECT_TRUE(store->HasOnceGame("bob", "daily", "day9"));
    EXPECT_FALSE(store->HasOnceGame("bob", "daily", "day10")) << "another day";
    EXPECT_FALSE(store->HasOnceGame("ann", kBoard, "day9")) << "another board";
    // Passing false settles the game without adding its 50, so the sum stays at 42.
    EXPECT_EQ(store->SettleGame("ann", "g1.d2", 50, false), std::optional<std::int64_t>(42)) << "not counted";
}

// The Redis store's server lives as long as the store opened on it.
class StoreOnItsOwnRedis : public RedisScoreStore {
public:
    // The base class is initialised before the member, so the port is read while the pointer still
    // holds the server. Only then is it moved.
    explicit StoreOnItsOwnRedis(std::unique_ptr<testing::RedisServer> server)
        : RedisScoreStore("127.0.0.1", server->Port()), _server(std::move(server)) {}

private:
    std::unique_ptr<testing::RedisServer> _server;
};

// The same on a cluster of three primaries, each with a replica, found from one node.
class StoreOnItsOwnCluster : public RedisScoreStore {
public:
    explicit StoreOnItsOwnCluster(std::unique_ptr<testing::RedisCluster> cluster)
        : RedisScoreStore("127.0.0.1", cluster->SeedPort()), _cluster(std::move(cluster)) {
        // Without this the cluster case could quietly run against a single node and repeat the
        // redis case. Throwing makes SetUp() fail instead.
        if (!Clustered()) throw StoreError("the store took the cluster for a single server");
    }

private:
    std::unique_ptr<testing::RedisCluster> _cluster;
};

// The functions run once for each test, so each test on the two Redis kinds starts servers of its
// own. Those two are built directly and not through an address, because the store object has to
// own its server.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    ::testing::Values(
        StoreKind{"sqlite", [](TempFolder& folder) { return OpenStore("sqlite:" + (folder / "scores.db").string()); }},
        StoreKind{"redis",
                  [](TempFolder&) -> std::unique_ptr<ScoreStore> {
                      return std::make_unique<StoreOnItsOwnRedis>(std::make_unique<testing::RedisServer>());
                  }},
        StoreKind{"cluster",
                  [](TempFolder&) -> std::unique_ptr<ScoreStore> {
                      return std::make_unique<StoreOnItsOwnCluster>(std::make_unique<testing::RedisCluster>());
                  }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace blocks::server

namespace blocks::server {
namespace {

// Runs SQL on a store's file as another program would.
void Execute(const std::string& path, const std::string& sql) {
    // A failed assertion leaves only this function, and the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it has to be freed by SQLite's own function, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the first row, or -1 when the query fails or gives no row. A failure
// is thereby kept apart from a true count of 0, which matters to the test that waits for rows to
// disappear.
std::int64_t Count(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Builds a file by hand, then uses it through the current store. By rank it holds ann 90000, bob
// 300, cid 70 and dan 70, with cid first of the two because of the earlier time.
TEST(SqliteScoreStoreTest, AFileOfTheFirstSchemaKeepsEverythingAndRanksRight) {
    TempFolder folder{"first_schema"};
    auto path = (folder / "scores.db").string();
    // The tables as the first release made them: no buckets, no schema version.
    Execute(path, R"sql(
        CREATE TABLE players(player_id TEXT PRIMARY KEY, device TEXT NOT NULL UNIQUE,
                             secret_digest TEXT NOT NULL, name TEXT NOT NULL DEFAULT '');
        CREATE TABLE scores(board TEXT NOT NULL, period TEXT NOT NULL, player_id TEXT NOT NULL,
                            score INTEGER NOT NULL, reached INTEGER NOT NULL,
                            PRIMARY KEY(board, period, player_id)) WITHOUT ROWID;
        CREATE INDEX scores_by_rank ON scores(board, period, score DESC, reached ASC, player_id DESC);
        CREATE TABLE score_counts(board TEXT NOT NULL, period TEXT NOT NULL, score INTEGER NOT NULL,
                                  players INTEGER NOT NULL, PRIMARY KEY(board, period, score)) WITHOUT ROWID;
        INSERT INTO players VALUES('ann', 'ann-phone', 'digest', 'Ann');
        INSERT INTO scores VALUES('b', 'all', 'ann', 90000, 1), ('b', 'all', 'bob', 300, 2),
                                 ('b', 'all', 'cid', 70, 3), ('b', 'all', 'dan', 70, 4);
        INSERT INTO score_counts VALUES('b', 'all', 90000, 1), ('b', 'all', 300, 1), ('b', 'all', 70, 2);
    )sql");
    SqliteScoreStore store(path);
    EXPECT_EQ(store.Register("ann-phone", "other", "new").playerId, "ann") << "players are kept";
    // Ranks 2 to 4 are bob, cid and dan, and dan's own rank is 4.
    auto page = store.Page("b", "all", "dan", 2, 10);
    ASSERT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[0].playerId, "bob");
    EXPECT_EQ(page.entries[2].playerId, "dan");
    EXPECT_EQ(page.self->rank, 4);
    // Only ann's 90000 is above 5000, so a new report into the converted file must give rank 2.
    EXPECT_EQ(store.Report("b", {"all"}, "eve", 5000, 9).rank, 2);
    EXPECT_EQ(store.Page("b", "all", "ann", 1, 1).self->name, "Ann");
}

// Fills an old day and week with 3000 players, reports on two later days, and waits for the old
// rows to go. The all-time board and the day before the newest must stay.
TEST(SqliteScoreStoreTest, PastDaysAndWeeksAreRemovedOnceANewerOneIsReported) {
    TempFolder folder{"prune"};
    auto path = (folder / "scores.db").string();
    SqliteScoreStore store(path);
    std::vector<ImportedScore> old;
    for (int i = 0; i < 3000; ++i) old.push_back({"old" + std::to_string(i), i, i});
    store.Import("b", {"all", "w20433", "d20440"}, old);
    store.Report("b", {"all", "w20447", "d20446"}, "ann", 50, 1);
    store.Report("b", {"all", "w20447", "d20447"}, "ann", 60, 2);
    // Adds up the rows of one period in all three tables that hold scores, so it is 0 only when
    // none of them has any left.
    auto left = [&](const char* period) {
        return Count(path, std::string("SELECT (SELECT COUNT(*) FROM scores WHERE period = '") + period +
                               "') + (SELECT COUNT(*) FROM score_counts WHERE period = '" + period +
                               "') + (SELECT COUNT(*) FROM score_buckets WHERE period = '" + period + "')");
    };
    // Polls because the rows need not be gone when Report() returns.
    EXPECT_TRUE(testing::WaitFor([&] { return left("d20440") == 0 && left("w20433") == 0; }))
        << left("d20440") << " rows of the old day, " << left("w20433") << " of the old week";
    EXPECT_GT(left("d20446"), 0) << "yesterday may still be read across the boundary";
    // The imported scores run from 0 to 2999, so the top one must still be there and above ann's
    // 60.
    EXPECT_EQ(store.Page("b", "all", "ann", 1, 1).entries.at(0).score, 2999) << "all time keeps everything";
    EXPECT_EQ(store.Page("b", "d20447", "ann", 1, 1).self->score, 60);
}

TEST(SqliteScoreStoreTest, AFileWithoutPlayerCountsGetsThemWhenOpened) {
    TempFolder folder{"counts"};
    auto path = (folder / "scores.db").string();
    {
        // The inner scope closes the store before the file is changed from outside.
        SqliteScoreStore store(path);
        store.Import("b", {"all"}, {{"ann", 30, 1}, {"bob", 20, 2}, {"cid", 20, 3}});
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM score_counts", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Opening has to rebuild the counts just deleted. Ann has 30, while bob and cid have 20 each
    // with bob earlier, so the page from rank 2 holds bob and cid, and cid's own rank is 3.
    SqliteScoreStore reopened(path);
    auto page = reopened.Page("b", "all", "cid", 2, 5);
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_EQ(page.entries[0].playerId, "bob");
    EXPECT_EQ(page.self->rank, 3);
}

}  // namespace
}  // namespace blocks::server
