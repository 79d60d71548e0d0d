/*
 * Keeps the leaderboards in SQLite: a best score per player, board and period, with counts of
 * players per score and per bucket of scores, so a rank is summed from ranges instead of counted
 * player by player. Player changes run as lambdas handed to the writer's Commit, where KeepBest
 * and MoveCounts update scores and counts together. Reads lease a pooled connection, and rankings
 * are read inside Snapshot. Reports also feed NotePeriods, which queues past periods that
 * PruneStep then removes in pieces.
 */
#include "server/SqliteScoreStore.h"

#include "server/SqliteConnection.h"
#include "server/SqliteGroupCommit.h"
#include "server/SqliteReadLease.h"

#include <charconv>
#include <limits>
#include <optional>

namespace blocks::server {
namespace {

// The low bits of a key, which tell its place inside its parent bucket. If kBucketBits were 8, the
// mask would be 255 and a bucket would span 256 keys of the level below.
constexpr std::int64_t kBucketMask = (std::int64_t{1} << kBucketBits) - 1;
// Rows a pruning step removes in one transaction, so reports never wait long behind it.
constexpr std::int64_t kPruneChunk = 2000;
// A past day or week is kept while it may still be read across a boundary (see Spans).
constexpr std::int64_t kDaysKept = 1, kWeekDaysKept = 7;

// (score, reached) of a player in a period.
std::optional<std::pair<std::int64_t, std::int64_t>> StoredScore(SqliteConnection& db, const std::string& board,
                                                                 const PeriodKey& period, const std::string& playerId) {
    // The result is empty when the player has no score in the period. Its values are copied out
    // before Done gives the statement up.
    auto* stored = db.Bind(kGetScore, board, period, playerId);
    std::optional<std::pair<std::int64_t, std::int64_t>> result;
    if (db.Step(stored)) result.emplace(ColumnInteger(stored, 0), ColumnInteger(stored, 1));
    Done(stored);
    return result;
}

// The query gets, for levels 0 to 3, the score's key and the last key sharing its parent bucket,
// and for level 4 a lower bound only. Were buckets 8 bits wide, a score of 300 would give 300 to
// 511, then buckets 1 to 255, and so on up. The levels are spelt out, so a change to kBucketLevels
// has to be carried into this call.
std::int64_t PlayersAbove(SqliteConnection& db, const std::string& board, const PeriodKey& period, std::int64_t score) {
    auto level = [score](int l) { return score >> (kBucketBits * l); };
    return db.Single(db.Bind(kPlayersAbove, board, period, score, score | kBucketMask, level(1), level(1) | kBucketMask,
                             level(2), level(2) | kBucketMask, level(3), level(3) | kBucketMask, level(4)));
}

// Players with a higher score, plus those who reached the same score first, plus one.
std::int64_t RankOf(SqliteConnection& db, const std::string& board, const PeriodKey& period,
                    const std::string& playerId, std::int64_t score, std::int64_t reached) {
    // Neither count includes the player: with 3 players above and 1 earlier at the same score, the
    // rank is 3 + 1 + 1 = 5.
    return PlayersAbove(db, board, period, score) +
           db.Single(db.Bind(kTiesBefore, board, period, score, reached, playerId)) + 1;
}

// The score at rank `from` and the players above it: down the buckets, the first range
// whose players reach the rank at each level.
std::optional<std::pair<std::int64_t, std::int64_t>> ScoreAtRank(SqliteConnection& db, const std::string& board,
                                                                 const PeriodKey& period, std::int64_t from) {
    std::int64_t above = 0;
    // The top level is searched without bounds, each lower one only within the bucket just found.
    std::int64_t low = std::numeric_limits<std::int64_t>::min(), high = std::numeric_limits<std::int64_t>::max();
    for (int level = kBucketLevels; level >= 0; --level) {
        auto* ranges = level > 0 ? db.Bind(kBucketsBetween, board, period, level, low, high)
                                 : db.Bind(kCountsBetween, board, period, low, high);
        std::optional<std::int64_t> found;
        while (db.Step(ranges)) {
            auto players = ColumnInteger(ranges, 1);
            // For rank 5 and ranges of 3 and 4 players, the first raises `above` to 3 and the
            // second is taken, as 3 + 4 reaches 5. Its own players are not added, because the next
            // level splits them up.
            if (above + players >= from) {
                found = ColumnInteger(ranges, 0);
                break;
            }
            above += players;
        }
        Done(ranges);
        // The period has fewer players than `from`.
        if (!found) return std::nullopt;
        if (level == 0) return std::make_pair(*found, above);
        // The keys one level down that make up the bucket: with 8 bits, bucket 2 holds keys 512 to
        // 767.
        low = *found * (kBucketMask + 1);
        high = low + kBucketMask;
    }
    return std::nullopt;
}

// The counts of a player moved from `from` (none for a new entry) to `to`.
void MoveCounts(SqliteConnection& db, const std::string& board, const PeriodKey& period,
                std::optional<std::int64_t> from, std::int64_t to) {
    if (from) {
        db.Step(db.Bind(kCountDown, board, period, *from));
        db.Step(db.Bind(kDropEmptyCount, board, period, *from));
    }
    db.Step(db.Bind(kCountUp, board, period, to));
    for (int level = 1; level <= kBucketLevels; ++level) {
        // With 8-bit buckets, a move from 300 to 500 stays in bucket 1, so the loop ends at level
        // 1. A move from 300 to 600 changes buckets 1 and 2 there and ends at level 2. A new entry
        // is counted at every level.
        auto shift = kBucketBits * level;
        // Once both fall in one bucket they share every bucket above it too.
        if (from && (*from >> shift) == (to >> shift)) break;
        if (from) {
            db.Step(db.Bind(kBucketDown, board, period, level, *from >> shift));
            db.Step(db.Bind(kDropEmptyBucket, board, period, level, *from >> shift));
        }
        db.Step(db.Bind(kBucketUp, board, period, level, to >> shift));
    }
}

// Inside a transaction: the higher of the stored and the new score, with the counts moved.
void KeepBest(SqliteConnection& db, const std::string& board, const PeriodKey& period, const std::string& playerId,
              std::int64_t score, std::int64_t reached) {
    auto stored = StoredScore(db, board, period, playerId);
    if (stored) {
        // An equal score changes nothing either, so the player keeps the stored reached time and
        // the place among ties that goes with it.
        if (score <= stored->first) return;
        db.Step(db.Bind(kRaiseScore, board, period, playerId, score, reached));
    } else {
        db.Step(db.Bind(kInsertScore, board, period, playerId, score, reached));
    }
    // The counts still hold the player under the score read before the update, so that is the one
    // to take out.
    MoveCounts(db, board, period, stored ? std::optional(stored->first) : std::nullopt, score);
}

// The number of a day or week key ('d' or 'w' and days since the epoch).
std::optional<std::int64_t> PeriodNumber(const PeriodKey& period, char kind) {
    // "d20000" gives 20000. Another kind, a bare letter, an overflowing number or trailing
    // characters, as in "d12x", give none, and NotePeriods passes over such a period.
    if (period.size() < 2 || period[0] != kind) return std::nullopt;
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(period.data() + 1, period.data() + period.size(), number);
    if (error != std::errc{} || end != period.data() + period.size()) return std::nullopt;
    return number;
}

// Runs `read` in one read transaction, so everything it reads comes from one state.
template <typename Read>
auto Snapshot(SqliteConnection& db, Read&& read) {
    // A failure in the read or in the commit rolls back before the exception travels on, so the
    // connection does not go back to the pool with its transaction open.
    db.Run(kBeginRead);
    try {
        auto result = read();
        db.Run(kCommit);
        return result;
    } catch (...) {
        db.RollBack();
        throw;
    }
}

}  // namespace

// The callback lets the writer run PruneStep on the connection it passes in. It captures `this`,
// so whatever PruneStep uses has to outlive the writer.
SqliteScoreStore::SqliteScoreStore(std::string path) : _path(std::move(path)) {
    auto writing = std::make_unique<SqliteConnection>(_path, SqliteConnection::Role::First);
    _writer = std::make_unique<SqliteGroupCommit>(std::move(writing),
                                                  [this](SqliteConnection& db) { return PruneStep(db); });
}

// Defined here because the header only declares SqliteConnection and SqliteGroupCommit, and
// unique_ptr needs the complete type to delete one.
SqliteScoreStore::~SqliteScoreStore() = default;

DeviceAccount SqliteScoreStore::Register(const std::string& device, const std::string& secretDigest,
                                         const std::string& newPlayerId) {
    DeviceAccount account;
    _writer->Commit([&](SqliteConnection& db) {
        db.Step(db.Bind(kInsertPlayer, newPlayerId, device, secretDigest));
        // Zero changes mean the device was registered before; the lookup below then returns the
        // stored player and digest, not the ones passed in.
        bool created = db.Changes() > 0;
        auto* found = db.Bind(kFindDevice, device);
        if (!db.Step(found)) throw StoreError("a registered device is missing");
        account = {ColumnText(found, 0), ColumnText(found, 1), created};
        Done(found);
    });
    return account;
}

bool SqliteScoreStore::SetName(const std::string& playerId, const std::string& name) {
    bool known = false;
    _writer->Commit([&](SqliteConnection& db) {
        db.Step(db.Bind(kSetName, playerId, name));
        known = db.Changes() > 0;
    });
    return known;
}

std::string SqliteScoreStore::Name(const std::string& playerId) {
    Lease db(*this);
    auto* statement = (*db).Bind(kGetName, playerId);
    auto name = (*db).Step(statement) ? ColumnText(statement, 0) : std::string();
    Done(statement);
    return name;
}

// The whole import is one commit. Going through KeepBest, a repeated import changes nothing.
// NotePeriods is not called, so an import by itself queues no period for removal.
void SqliteScoreStore::Import(const std::string& board, const std::vector<PeriodKey>& periods,
                              const std::vector<ImportedScore>& scores) {
    _writer->Commit([&](SqliteConnection& db) {
        for (const auto& imported : scores)
            for (const auto& period : periods)
                KeepBest(db, board, period, imported.playerId, imported.score, imported.reachedAt);
    });
}

// `periods` must not be empty: the standing returned is the one in its first period. It shows the
// player's best, which may be higher than the score just reported. The reading connection is
// leased after the commit, so it sees the new score.
Standing SqliteScoreStore::Report(const std::string& board, const std::vector<PeriodKey>& periods,
                                  const std::string& playerId, std::int64_t score, std::int64_t reachedAt) {
    _writer->Commit([&](SqliteConnection& db) {
        NotePeriods(db, board, periods);
        for (const auto& period : periods) KeepBest(db, board, period, playerId, score, reachedAt);
    });
    Lease db(*this);
    return Snapshot(*db, [&] {
        auto stored = StoredScore(*db, board, periods.front(), playerId);
        if (!stored) throw StoreError("a reported score is missing");
        return Standing{stored->first, RankOf(*db, board, periods.front(), playerId, stored->first, stored->second)};
    });
}

RankingPage SqliteScoreStore::Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                                   std::int64_t from, int count) {
    Lease lease(*this);
    auto& db = *lease;
    return Snapshot(db, [&] {
        RankingPage page;
        // Without a start the page has no entries, but the player's own rank is still filled in
        // below.
        if (auto start = ScoreAtRank(db, board, period, from)) {
            auto [startScore, above] = *start;
            // One row more than asked for shows whether another page follows. The last value skips
            // players at the start score who belong to earlier ranks: for `from` 11 with 8 players
            // above, 11 - 1 - 8 = 2.
            auto* rows = db.Bind(kPageFrom, board, period, startScore, static_cast<std::int64_t>(count) + 1,
                                 from - 1 - above);
            while (db.Step(rows)) {
                if (static_cast<int>(page.entries.size()) == count) {
                    page.more = true;
                    break;
                }
                page.entries.push_back({ColumnText(rows, 0), ColumnText(rows, 1), ColumnInteger(rows, 2),
                                        from + static_cast<std::int64_t>(page.entries.size())});
            }
            Done(rows);
        }
        if (auto own = StoredScore(db, board, period, playerId)) {
            auto* name = db.Bind(kGetName, playerId);
            std::string ownName = db.Step(name) ? ColumnText(name, 0) : std::string();
            Done(name);
            page.self = RankedEntry{playerId, ownName, own->first,
                                    RankOf(db, board, period, playerId, own->first, own->second)};
        }
        return page;
    });
}

// Returns 1 for a player's first request in a window. A different window restarts the count, so
// one entry per player is enough.
std::int64_t SqliteScoreStore::CountRequest(const std::string& playerId, std::int64_t window) {
    std::lock_guard lock(_countMutex);
    // Past 100,000 players, entries from older windows are dropped to bound the map; those of the
    // current window stay.
    if (_counts.size() > 100'000) std::erase_if(_counts, [window](const auto& item) { return item.second.first < window; });
    auto& [countedWindow, count] = _counts[playerId];
    if (countedWindow != window) {
        countedWindow = window;
        count = 0;
    }
    return ++count;
}

// Leases a connection and runs a real query, so a StoreError from opening the file or from reading
// it yields false. Other exceptions pass through.
bool SqliteScoreStore::Healthy() {
    try {
        Lease db(*this);
        (*db).Single((*db).Bind(kGetName, std::string()));
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

void SqliteScoreStore::NotePeriods(SqliteConnection& db, const std::string& board,
                                   const std::vector<PeriodKey>& periods) {
    // -1 stands for none seen yet. The first dated report on a board after a start therefore
    // triggers the scan, which also finds periods left over from an earlier run.
    auto& [newestWeek, newestDay] = _newestPeriods.try_emplace(board, -1, -1).first->second;
    bool newer = false;
    for (const auto& period : periods) {
        if (auto week = PeriodNumber(period, 'w'); week && *week > newestWeek) newestWeek = *week, newer = true;
        if (auto day = PeriodNumber(period, 'd'); day && *day > newestDay) newestDay = *day, newer = true;
    }
    if (!newer) return;
    // A handful of index lookups, once a day per board: every period the board holds.
    for (PeriodKey period;;) {
        // Each period found is the starting point of the next lookup, and the loop ends when none
        // follows.
        auto* next = db.Bind(kNextPeriod, board, period);
        bool found = db.Step(next);
        if (found) period = ColumnText(next, 0);
        Done(next);
        if (!found) break;
        auto week = PeriodNumber(period, 'w');
        auto day = PeriodNumber(period, 'd');
        // Both keys count days. With newest day 100, day 99 is kept and 98 is queued; with newest
        // week 700, week 693 is kept and 692 is queued.
        if ((week && newestWeek >= 0 && *week < newestWeek - kWeekDaysKept) ||
            (day && newestDay >= 0 && *day < newestDay - kDaysKept))
            _stalePeriods.emplace_back(board, period);
    }
}

bool SqliteScoreStore::PruneStep(SqliteConnection& db) {
    if (_stalePeriods.empty()) return false;
    // These refer into the queue's front element, so it may be popped only after their last use.
    const auto& [board, period] = _stalePeriods.front();
    int removed = 0;
    db.Transaction([&] {
        // A period of 4,500 scores takes four steps: 2,000, 2,000, 500 and then none. Only that
        // last step removes the counts and buckets.
        db.Step(db.Bind(kPruneScores, board, period, kPruneChunk));
        removed = db.Changes();
        if (removed > 0) return;
        db.Step(db.Bind(kPruneCounts, board, period));
        db.Step(db.Bind(kPruneBuckets, board, period));
    });
    // Popped after the transaction, so a step that throws leaves the period queued. The return
    // value says whether more work waits.
    if (removed == 0) _stalePeriods.pop_front();
    return !_stalePeriods.empty();
}

}  // namespace blocks::server
