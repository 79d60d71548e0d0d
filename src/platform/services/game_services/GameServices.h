#pragma once
// The game-services client as the game uses it: sign-in of the local player, score reports,
// the leaderboard screen, pages of a ranking and the player's name. Two implementations:
// LocalGameServices (this device only, the default) and the HTTP client of the score service.
//
// Threading: every call is made on the main thread and every callback runs on the main
// thread, from DeliverCompleted(), never from inside the call that started the work. An
// implementation that works on another thread (network, disk) posts each finished callback
// to a MainThreadQueue and drains that queue in DeliverCompleted(); the game calls
// DeliverCompleted() once per frame. Callbacks still pending when the client is destroyed
// are dropped. A missing (empty) callback is allowed and simply not called.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace blocks::platform {

// The periods a ranking covers; yesterday is the day before today, its ranking final. Ids as
// sent on the wire and used in loader keys.
enum class TimeSpan { All, Week, Day, Yesterday };

constexpr std::string_view TimeSpanId(TimeSpan span) {
    switch (span) {
        case TimeSpan::Week: return "week";
        case TimeSpan::Day: return "day";
        case TimeSpan::Yesterday: return "yesterday";
        case TimeSpan::All: break;
    }
    return "all";
}

constexpr std::optional<TimeSpan> ParseTimeSpan(std::string_view id) {
    if (id == "all") return TimeSpan::All;
    if (id == "week") return TimeSpan::Week;
    if (id == "day") return TimeSpan::Day;
    if (id == "yesterday") return TimeSpan::Yesterday;
    return std::nullopt;
}

// One row of a ranking. Rank counts from 1; a user name may be empty.
struct RankingEntry {
    std::string userId;
    std::string userName;
    int score = 0;
    int rank = 0;
    bool operator==(const RankingEntry&) const = default;
};

// A slice of a ranking, in rank order, with the local player's own entry when known and
// whether entries exist after the last one returned.
struct RankingPage {
    std::vector<RankingEntry> entries;
    std::optional<RankingEntry> self;
    bool more = false;
};

struct RankingQuery {
    std::string leaderboardId;
    TimeSpan span = TimeSpan::All;
    int fromRank = 1;  // first rank wanted, from 1
    int count = 20;    // how many at most (implementations may cap it)
};

// Outcome of a call. `message` says why on failure ("Success" on success for sign-in).
// `refused`: the service will never take this call as it stands (a score out of range, a
// name it does not allow), so sending it again is pointless.
struct ServiceResult {
    bool success = false;
    std::string message;
    bool refused = false;
};

// A game the score service dealt: its ticket, and the seed every deal of the game follows.
struct IssuedGame {
    std::string gameId;
    std::uint64_t seed = 0;
};

// A finished game of an issued ticket, as the service replays it: its placements (three
// digits each), for each revive the placements made before it, and the score it showed.
struct PlayedGame {
    std::string gameId;
    std::string moves;
    std::vector<int> revives;
    std::int64_t score = 0;
};

// Today's daily challenge as the service counts days (UTC): its board, whether the player's
// one ranked attempt of the day has been dealt, their entry on today's ranking once a game
// of theirs is on it, and the seconds until the next day's challenge.
struct DailyStatus {
    std::string leaderboardId;
    std::int64_t day = 0;  // days since 1970-01-01
    bool played = false;
    std::optional<RankingEntry> self;
    std::int64_t nextInSeconds = 0;
};

struct GameServicesConfig {
    std::string accountName;  // empty: not set
    bool debugLog = false;
};

using ResultCallback = std::function<void(const ServiceResult&)>;
using PageCallback = std::function<void(const ServiceResult&, const RankingPage&)>;
using IssueCallback = std::function<void(const ServiceResult&, const IssuedGame&)>;
using DailyCallback = std::function<void(const ServiceResult&, const DailyStatus&)>;
// Opens the game's own ranking window for a leaderboard id (set by the game, see below).
using LeaderboardScreen = std::function<void(const std::string& leaderboardId)>;

class GameServices {
public:
    virtual ~GameServices() = default;

    // Set-up, in this order, once: configuration, then activation.
    virtual void Configure(const GameServicesConfig& config) = 0;
    virtual void Activate() = 0;
    // Whether this service can be used on this machine at all: 0 usable, any other value a
    // reason code (the local implementation is always usable).
    virtual int AvailabilityStatus() const = 0;

    // One sign-in attempt of the local player; the callback runs once.
    virtual void Authenticate(ResultCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's id; empty before the first successful sign-in.
    virtual std::string PlayerId() const = 0;

    // Posts a score; success means the service has stored it (it need not be a new best).
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) = 0;
    // Whether the shared boards take only games the service issued and replays: then scores
    // are sent as games (IssueGame, ReportGame), never with ReportScore.
    virtual bool VerifiesGames() const { return false; }
    // A new game of a leaderboard, dealt from the service's seed. Fails where games are not
    // issued (this device's own boards).
    virtual void IssueGame(const std::string& leaderboardId, IssueCallback callback) = 0;
    // Sends an issued game once it is over; success means the service replayed and kept it,
    // `refused` that it never will (its replay differs, it arrived twice, it expired).
    virtual void ReportGame(const PlayedGame& game, ResultCallback callback) = 0;
    // Shows the ranking screen of a leaderboard. Both implementations hand this to the
    // screen set with SetLeaderboardScreen, the game's own window.
    virtual void ShowLeaderboard(const std::string& leaderboardId) {
        if (_screen) _screen(leaderboardId);
    }
    // A page of a ranking with the player's own entry.
    virtual void LoadRanking(const RankingQuery& query, PageCallback callback) = 0;
    // Today's daily challenge. Fails where games are not issued (this device's own boards):
    // the daily is played only on a score service. Its game is issued on its board (IssueGame).
    virtual void LoadDaily(DailyCallback callback) = 0;
    // Sets the name shown for the local player in rankings. A name the service refuses
    // fails with the service's reason.
    virtual void UpdateName(const std::string& userName, ResultCallback callback) = 0;

    // Main thread, once per frame: runs the callbacks of finished calls.
    virtual void DeliverCompleted() = 0;

    void SetLeaderboardScreen(LeaderboardScreen screen) { _screen = std::move(screen); }

private:
    LeaderboardScreen _screen;
};

}  // namespace blocks::platform
