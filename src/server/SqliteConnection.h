#pragma once
// One connection to the score file with its prepared statements. The schema and its
// migrations run on the first connection a store opens.
#include "server/ScoreStore.h"

#include <array>
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace blocks::server {

// Players are counted per score (score_counts) and, for ranks and page starts, per score range
// at each level of a radix tree (score_buckets): a level-L bucket holds the scores sharing
// `score >> (kBucketBits * L)`. A rank sums at most 63 counts per level instead of one per
// distinct score above.
constexpr int kBucketBits = 6;
constexpr int kBucketLevels = 4;  // the top level is summed without a parent's bound

// Every value a client sends is bound to one of these, never pasted into the text.
enum Statement {
    kInsertPlayer,
    kFindDevice,
    kSetName,
    kGetName,
    kGetScore,
    kInsertScore,
    kRaiseScore,
    kCountUp,
    kCountDown,
    kDropEmptyCount,
    kBucketUp,
    kBucketDown,
    kDropEmptyBucket,
    kPlayersAbove,
    kTiesBefore,
    kCountsBetween,
    kBucketsBetween,
    kPageFrom,
    kNextPeriod,
    kPruneScores,
    kPruneCounts,
    kPruneBuckets,
    kIssueGame,
    kOnceGame,
    kFindGame,
    kSettleGame,
    kAddToTotal,
    kBegin,
    kBeginRead,
    kCommit,
    kRollback,
    kSavepoint,
    kRelease,
    kRollbackToSavepoint,
    kStatementCount
};

class SqliteConnection {
public:
    enum class Role { First, Another };
    // Opens the file; the first connection of a store also brings its schema up to date.
    SqliteConnection(const std::string& path, Role role);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // A statement reset and bound to the values, in order.
    template <typename... Values>
    sqlite3_stmt* Bind(Statement which, const Values&... values) {
        auto* statement = Reset(which);
        int index = 0;
        (BindOne(statement, ++index, values), ...);
        return statement;
    }

    // Steps once; true while a row is there.
    bool Step(sqlite3_stmt* statement);
    void Run(Statement which) { Step(Bind(which)); }
    // The first column of the first row, or 0.
    std::int64_t Single(sqlite3_stmt* statement);

    // Runs `work` in one write transaction, rolled back when it throws.
    template <typename Work>
    void Transaction(Work&& work) {
        Run(kBegin);
        try {
            work();
            Run(kCommit);
        } catch (...) {
            RollBack();
            throw;
        }
    }
    void RollBack();
    int Changes() const;

private:
    void Execute(const char* sql);
    void Migrate();
    sqlite3_stmt* Reset(Statement which);
    static void BindOne(sqlite3_stmt* statement, int index, const std::string& value);
    static void BindOne(sqlite3_stmt* statement, int index, std::int64_t value);
    static void BindOne(sqlite3_stmt* statement, int index, int value);

    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> _statements{};
};

// The text of a column, empty for NULL.
std::string ColumnText(sqlite3_stmt* statement, int column);
std::int64_t ColumnInteger(sqlite3_stmt* statement, int column);
void Done(sqlite3_stmt* statement);

}  // namespace blocks::server
