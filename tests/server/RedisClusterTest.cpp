// The Redis store on a real cluster while it changes under the reports: a primary dies and its
// replica takes over, a leaderboard's slot moves to another primary. And two instances on one
// Redis share one request budget.
#include "Processes.h"
#include "RedisCluster.h"
#include "server/RedisScoreStore.h"
#include "server/redis/KeySlot.h"
#include "server/redis/RedisConnection.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <thread>

namespace blocks::server {
namespace {

using testing::TempFolder;
using testing::WaitFor;

const std::string kBoard = "demo_leaderboard_classic";
// In Redis Cluster the part of a key between braces alone decides its slot, so hashing this tag
// gives the slot of every key that carries it. The tests use it to find the node to kill or the
// slot to move.
const int kBoardSlot = redis::KeySlot("{b:" + kBoard + "}");
// Fixed keys handed straight to the store, so the tests that use them do not depend on the day
// they run.
const std::vector<PeriodKey> kNow{"all", "w20444", "d20446"};
constexpr int kReporters = 8;

// Reporters each raising their own player's score by one a report, until told to stop; the
// highest score each saw acknowledged.
class RisingReports {
public:
    // The threads start here and call `report` at once, so whatever it captures must be ready
    // before this object is made and must outlive it.
    explicit RisingReports(std::function<int(int reporter, std::int64_t score)> report) : _report(std::move(report)) {
        for (int r = 0; r < kReporters; ++r)
            _threads.emplace_back([this, r] {
                // A refused score is not repeated: if 5 is answered 503, the next report is 6 and
                // the acknowledged score stays at 4 until a 200 arrives. Scores thus rise without
                // a break, and a later success covers the earlier failures.
                for (std::int64_t score = 1; !_stop; ++score) {
                    int status = _report(r, score);
                    if (status == 200) {
                        // Reporter r alone writes this element, with rising scores, so a plain
                        // store keeps the highest.
                        _acknowledged[r] = score;
                        ++_answered200;
                    } else if (status == 503) {
                        ++_answered503;
                    } else {
                        // Includes the 0 a callback returns when no HTTP answer came at all.
                        ++_otherAnswers;
                    }
                    _lastStatus[r] = status;
                }
            });
    }
    // A failed ASSERT leaves the test early, and destroying a thread that has not been joined
    // would end the whole program.
    ~RisingReports() { Stop(); }
    void Stop() {
        // A report under way is finished and counted before its thread ends, so the counts are
        // final once this returns. A second call finds nothing left to join.
        _stop = true;
        for (auto& thread : _threads)
            if (thread.joinable()) thread.join();
    }
    // Each score is read atomically, but the reporters go on meanwhile, so before Stop() the list
    // is not a picture of one instant.
    std::vector<std::int64_t> Acknowledged() const { return {std::begin(_acknowledged), std::end(_acknowledged)}; }
    int LastStatus(int reporter) const { return _lastStatus[reporter]; }
    int Answered200() const { return _answered200; }
    int Answered503() const { return _answered503; }
    int OtherAnswers() const { return _otherAnswers; }

private:
    std::function<int(int, std::int64_t)> _report;
    std::atomic<bool> _stop{false};
    // 0 stands for nothing acknowledged yet, as scores start at 1.
    std::atomic<std::int64_t> _acknowledged[kReporters] = {};
    // 0 until the first answer, which a check for 200 takes as not yet successful.
    std::atomic<int> _lastStatus[kReporters] = {};
    std::atomic<int> _answered200{0}, _answered503{0}, _otherAnswers{0};
    // Declared last, so the counters and flags the threads use are set up before any thread
    // exists.
    std::vector<std::thread> _threads;
};

// The reports never pause: the primary of the board's slot is killed under them, and the test then
// waits for the first 503 before it looks for recovery. Without that step, successes from before
// the outage was felt could pass for a recovery.
TEST(RedisClusterTest, WhenAPrimaryDiesTheServiceAnswers503UntilItsReplicaTakesOverThenRecovers) {
    TempFolder folder{"failover"};
    testing::RedisCluster cluster;
    testing::ScoresProcess scores(cluster.Address(), folder.Path(), {"--rate-limit", "0", "--score-reports"});
    std::vector<std::string> tokens;
    // Every reporter is a player of its own, so each stored score can be compared with what one
    // thread saw acknowledged.
    for (int r = 0; r < kReporters; ++r) {
        httplib::Client client("127.0.0.1", scores.Port());
        auto registered = client.Post(
            "/v1/players", nlohmann::json{{"device", "d" + std::to_string(r)}, {"secret", "0123456789abcdef"}}.dump(),
            "application/json");
        ASSERT_TRUE(registered && registered->status == 201);
        tokens.push_back(nlohmann::json::parse(registered->body)["token"]);
    }
    std::vector<std::unique_ptr<httplib::Client>> clients;
    // One client for each reporter, so that on the client side a slow request holds up no other
    // thread.
    for (int r = 0; r < kReporters; ++r) clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", scores.Port()));
    RisingReports reports([&](int r, std::int64_t score) {
        auto answer = clients[r]->Post("/v1/leaderboards/" + kBoard + "/scores",
                                       {{"Authorization", "Bearer " + tokens[r]}},
                                       "{\"score\":" + std::to_string(score) + "}", "application/json");
        // No answer, such as a dropped connection, becomes 0. It is counted with the other
        // answers, so the test fails if the service goes silent instead of saying 503.
        return answer ? answer->status : 0;
    });
    // The kill should hit a service in full swing, so a good number of reports must have gone
    // through first.
    ASSERT_TRUE(WaitFor([&] { return reports.Answered200() >= 200; }));

    // What the replica holds for sure: every report acknowledged before the primary confirmed
    // its replica has all its writes.
    auto primary = cluster.PrimaryOf(kBoardSlot);
    auto replicated = reports.Acknowledged();
    cluster.WaitForReplicas(primary);
    auto beforeKill = reports.Acknowledged();
    cluster.Kill(primary);
    auto killedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return reports.Answered503() > 0; })) << "the service went on as if nothing happened";
    ASSERT_TRUE(WaitFor([&] { return cluster.PrimaryOf(kBoardSlot) != primary; })) << "no replica took over";
    auto answered = reports.Answered200();
    // Both conditions are needed. The last statuses alone could date from one lucky moment, and
    // the count alone could come from a few reporters while others still fail: with 900 successes
    // at the start, at least 1101 are required and every reporter's latest must be 200.
    ASSERT_TRUE(WaitFor([&] {
        for (int r = 0; r < kReporters; ++r)
            if (reports.LastStatus(r) != 200) return false;
        return reports.Answered200() > answered + 200;
    })) << "the service did not recover by itself";
    auto recovered = std::chrono::steady_clock::now();
    // The scores must stand still before they are read back and compared.
    reports.Stop();
    EXPECT_EQ(reports.OtherAnswers(), 0) << "only 200 or 503 while the primary is away";

    // A page reads names from every primary; one that has not heard of the switch yet still
    // answers that the cluster is down.
    httplib::Client reader("127.0.0.1", scores.Port());
    int lost = 0;
    // The token decides whose entry comes back as "self", so a page of one entry is enough to read
    // any player's score. The last body is kept outside the wait to explain a failure.
    for (int r = 0; r < kReporters; ++r) {
        std::string body;
        ASSERT_TRUE(WaitFor([&] {
            auto page = reader.Get("/v1/leaderboards/" + kBoard + "?count=1", {{"Authorization", "Bearer " + tokens[r]}});
            body = page ? page->body : httplib::to_string(page.error());
            return page && page->status == 200;
        })) << body;
        auto stored = nlohmann::json::parse(body)["self"]["s"].get<std::int64_t>();
        EXPECT_GE(stored, replicated[r]) << "a replicated report was lost";
        // At least, not equal: a report can be stored although its answer was not 200. If 120 was
        // the last acknowledged, a stored 121 is fine and 119 is a loss.
        EXPECT_GE(stored, reports.Acknowledged()[r]) << "a report acknowledged after the switch was lost";
        lost += static_cast<int>(std::max<std::int64_t>(0, beforeKill[r] - stored));
    }
    std::printf("failover: %d reports answered 503 over %.1f s; %d acknowledged reports lost in the switch\n",
                reports.Answered503(), std::chrono::duration<double>(recovered - killedAt).count(), lost);
}

// The store is used directly here, without the service, so that a StoreError is seen as such.
// Writers and a reader share one store while the slot changes its owner, and unlike in the
// failover no report may fail, because both primaries stay up.
TEST(RedisClusterTest, ALeaderboardMovingToAnotherPrimaryLosesNoAcknowledgedReport) {
    testing::RedisCluster cluster;
    RedisScoreStore store("127.0.0.1", cluster.SeedPort());
    std::atomic<int> failures{0};
    std::string firstFailure;
    std::atomic<bool> reading{true};
    std::atomic<int> pagesWithoutSelf{0};
    // The highest score each reporter has tried, the upper limit for what may be stored at the
    // end.
    std::vector<std::atomic<std::int64_t>> attempted(kReporters);
    RisingReports reports([&](int r, std::int64_t score) {
        try {
            // Set before the call, so a score that reaches Redis is covered even if the call then
            // throws.
            attempted[r] = score;
            store.Report(kBoard, kNow, "player" + std::to_string(r), score, score);
            return 200;
        } catch (const StoreError& error) {
            // Just one thread gets 0 from the increment, so the text has a single writer. It is
            // read after the reporters have been joined.
            if (failures++ == 0) firstFailure = error.what();
            return 503;
        }
    });
    ASSERT_TRUE(WaitFor([&] { return reports.Answered200() >= 500; }));
    std::thread reader([&] {
        while (reading) {
            try {
                // A page that throws is passed over. What counts is a page that does come but
                // lacks the player's own entry, as a board read halfway through the move might.
                if (!store.Page(kBoard, "all", "player0", 1, 5).self) ++pagesWithoutSelf;
            } catch (const StoreError&) {
            }
        }
    });
    // Any other primary will do as the target, so the one with the lowest port is taken.
    auto from = cluster.PrimaryOf(kBoardSlot), to = cluster.PrimariesOtherThan(from).front();
    auto beforeMove = reports.Answered200();
    cluster.MoveSlot(kBoardSlot, to);
    // The 500 further successes are counted from the end of the move, so they show that the store
    // works with the new owner and not just that it got through the move.
    auto afterMove = reports.Answered200();
    ASSERT_TRUE(WaitFor([&] { return reports.Answered200() >= afterMove + 500; }));
    reports.Stop();
    reading = false;
    reader.join();

    EXPECT_EQ(cluster.PrimaryOf(kBoardSlot), to);
    auto acknowledged = reports.Acknowledged();
    for (int r = 0; r < kReporters; ++r) {
        auto self = store.Page(kBoard, "all", "player" + std::to_string(r), 1, 1).self;
        ASSERT_TRUE(self);
        // Together with the next check this leaves the range a correct store can end in: with 50
        // acknowledged and 51 attempted, 50 and 51 are both right, while 49 is a lost report and
        // 52 was never sent.
        EXPECT_GE(self->score, acknowledged[r]) << "an acknowledged report was lost";
        EXPECT_LE(self->score, attempted[r]);
    }
    EXPECT_EQ(pagesWithoutSelf, 0);
    EXPECT_EQ(failures, 0) << firstFailure;
    std::printf("resharding: %d reports while the slot moved, %d failed, %d after\n", afterMove - beforeMove,
                failures.load(), reports.Answered200() - afterMove);
}

TEST(RedisScoreStoreTest, TwoInstancesOnOneRedisShareOneRequestBudget) {
    testing::RedisServer redis;
    // Two stores in one process stand for two instances of the service: nothing but the Redis
    // server is common to them.
    RedisScoreStore first("127.0.0.1", redis.Port()), second("127.0.0.1", redis.Port());
    for (int i = 0; i < 3; ++i) first.CountRequest("ann", 7);
    // Each poll is itself a request and raises the count, so the expected total moves along. While
    // the first store's three are unseen, the fourth call gives 4 and not 7; if they have arrived
    // by the fifth, it gives 8, which is 3 + 5.
    int calls = 0;
    // The second instance's count reaches the three of the first once the first has flushed
    // and the second has flushed its own since.
    EXPECT_TRUE(WaitFor([&] { return second.CountRequest("ann", 7) == 3 + ++calls; }));
    EXPECT_EQ(first.CountRequest("bob", 7), 1) << "each player has a budget of their own";
}

TEST(RedisScoreStoreTest, LeaderboardsOfTheEarlierLayoutRankOnWithoutDuplicates) {
    testing::RedisServer redis;
    // The earlier layout: a ranking and a member hash per period, members "PREFIX" + player.
    {
        // The inner scope closes this plain connection before the store opens its own.
        redis::RedisConnection earlier("127.0.0.1", redis.Port());
        // Every period starts with ann at 300 in first place and bob at 200 in second; the cases
        // below build on that.
        for (const auto& period : kNow) {
            auto ranking = "blocks:{b:" + kBoard + "}:z:" + period, members = "blocks:{b:" + kBoard + "}:h:" + period;
            earlier.Command({"ZADD", ranking, "300", "7ffffffffffffff0ann"});
            earlier.Command({"HSET", members, "ann", "7ffffffffffffff0ann"});
            earlier.Command({"ZADD", ranking, "200", "7ffffffffffffff1bob"});
            earlier.Command({"HSET", members, "bob", "7ffffffffffffff1bob"});
        }
    }
    RedisScoreStore store("127.0.0.1", redis.Port());
    struct Case {
        const char* what;
        std::string player;
        std::int64_t score;
        std::int64_t best, rank;
    };
    // The cases share one store, so their order matters. Ann's 250 leaves her at 300 and first,
    // bob's 400 then passes her, and ann's 10 still leaves her best at 300 but now finds her
    // second.
    for (const auto& [what, player, score, best, rank] : std::vector<Case>{
             {"a lower score keeps the earlier best", "ann", 250, 300, 1},
             {"a higher score replaces the earlier entry", "bob", 400, 400, 1},
             {"the replaced entry is gone", "ann", 10, 300, 2}}) {
        auto standing = store.Report(kBoard, kNow, player, score, 100);
        EXPECT_EQ(standing.best, best) << what;
        EXPECT_EQ(standing.rank, rank) << what;
    }
    for (const auto& period : kNow) {
        auto page = store.Page(kBoard, period, "ann", 1, 10);
        // An old entry left beside its replacement would show up here as a third one. The size is
        // asserted, not just expected, because the entries are indexed next.
        ASSERT_EQ(page.entries.size(), 2u) << period << ": one entry per player";
        EXPECT_EQ(page.entries[0].playerId, "bob");
        EXPECT_EQ(page.entries[0].score, 400);
        // The entry is optional and is dereferenced on the next line, so the test must stop here
        // if it is missing.
        ASSERT_TRUE(page.self);
        EXPECT_EQ(page.self->score, 300);
    }
}

}  // namespace
}  // namespace blocks::server
