#pragma once
// Where the service keeps players and leaderboards. Every implementation passes the same
// contract tests; the service above it holds no state between requests.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace blocks::server {

// The store could not be reached or answered nonsense; the request fails with 503.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DeviceAccount {
    std::string playerId;
    std::string secretDigest;
    bool created = false;  // this call made the account
};

struct RankedEntry {
    std::string playerId;
    std::string name;
    std::int64_t score = 0;
    std::int64_t rank = 0;  // from 1
};

struct Standing {
    std::int64_t best = 0;
    std::int64_t rank = 0;
};

struct RankingPage {
    std::vector<RankedEntry> entries;
    std::optional<RankedEntry> self;
    bool more = false;
};

struct ImportedScore {
    std::string playerId;
    std::int64_t score = 0;
    std::int64_t reachedAt = 0;
};

// A game the service dealt: the seed it handed out, to whom, for which board and when.
struct IssuedGame {
    std::string gameId;
    std::string playerId;
    std::string board;
    std::uint64_t seed = 0;
    std::int64_t issuedAt = 0;  // microseconds
    bool ranked = true;         // false for a daily challenge played again the same day
    bool settled = false;       // its result arrived
};

// One leaderboard period: "all", or a week or day key from Spans.h.
using PeriodKey = std::string;

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // The device's account; made with `newPlayerId` and `secretDigest` when the device is new.
    // Two racing first registrations of one device end with one account.
    virtual DeviceAccount Register(const std::string& device, const std::string& secretDigest,
                                   const std::string& newPlayerId) = 0;
    // False when no such player exists.
    virtual bool SetName(const std::string& playerId, const std::string& name) = 0;
    virtual std::string Name(const std::string& playerId) = 0;

    // Keeps the higher of the stored and the reported score in each period; a new best counts
    // as reached at `reachedAt` (microseconds), which orders equal scores. Answers the player's
    // standing in the first period.
    virtual Standing Report(const std::string& board, const std::vector<PeriodKey>& periods,
                            const std::string& playerId, std::int64_t score, std::int64_t reachedAt) = 0;

    // Many reports at once, each kept as Report keeps it (bulk loads, moves between stores).
    virtual void Import(const std::string& board, const std::vector<PeriodKey>& periods,
                        const std::vector<ImportedScore>& scores) = 0;

    // `count` entries from rank `from` (1-based), and the player's own entry when ranked.
    virtual RankingPage Page(const std::string& board, const PeriodKey& period, const std::string& playerId,
                             std::int64_t from, int count) = 0;

    // Issued games, kept until they are settled and somewhat longer than they stay valid.
    // A new issue; `ranked` is made false when the player already has a game of the same
    // board and `onceKey` (a day), unless `onceKey` is empty. Answers the game as stored.
    virtual IssuedGame IssueGame(IssuedGame game, const std::string& onceKey) = 0;
    // Whether the player was issued a game of the board under `onceKey` (today's daily).
    virtual bool HasOnceGame(const std::string& playerId, const std::string& board, const std::string& onceKey) = 0;
    // The player's issued game of that id, if there is one.
    virtual std::optional<IssuedGame> FindGame(const std::string& playerId, const std::string& gameId) = 0;
    // Marks the game settled, once, and adds `score` to the player's sum of verified games
    // when `counted`: the new sum, or none when the game was settled before.
    virtual std::optional<std::int64_t> SettleGame(const std::string& playerId, const std::string& gameId,
                                                   std::int64_t score, bool counted) = 0;

    // Counts one request of the player in the fixed window `window`; answers the count so far.
    virtual std::int64_t CountRequest(const std::string& playerId, std::int64_t window) = 0;

    virtual bool Healthy() = 0;

    // Commands sent again so far (redirects, reconnections), for the service's metrics.
    virtual std::int64_t Retries() { return 0; }
};

}  // namespace blocks::server
