#pragma once
// Score submission with its offline cache, and the rankings. Every submission is first kept
// in RequestCache (stored at once), then a delivery routine waits for sign-in and posts it,
// again after growing waits while the service fails; a delivery (or a refusal for good)
// removes the cached entry. At start every cached entry is posted again, so a score made
// offline or before the first sign-in reaches the service on a later run. The total of all
// scores is kept here too, since every finished game passes through.
// Where the service's shared boards take only games it issued and replays, no score is
// posted: a game asks for its seed at its start, and once over is cached and sent the same
// way; a game dealt from a local seed counts on this device only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listeners/IScoreSubmitter.h"
#include "platform/core/Component.h"
#include "platform/services/Backoff.h"
#include "platform/services/game_services/GameServices.h"

namespace blocks::data {
struct RequestCache;
struct PlayedGameArgument;
}
namespace blocks::gui {
class GUI;
}
namespace blocks::leaderboard {

class AuthenSubSystem;
class LeaderBoardLoader;

// The service's answer to a game asked for at its start; the id stays empty when it failed.
struct GameTicket {
    bool answered = false;
    std::string gameId;
    std::uint64_t seed = 0;
};

// The service's answer about today's daily challenge; no status when it failed.
struct DailyAnswer {
    bool answered = false;
    std::optional<platform::DailyStatus> status;
};

class LeaderBoardSubSystem : public platform::Component, public listeners::IScoreSubmitter {
public:
    static constexpr const char* TOTAL_ID = "total";
    // The mode (and board) of the daily challenge, dealt alike for everyone on a day.
    static constexpr const char* DAILY_ID = "daily";

    void OnInject(const platform::Container& container) override;

    // A finished or abandoned game: its score for the mode, then the new total.
    void SubmitScore(int score, const std::string& mode);
    // Adds to the player's total score, saves it and submits the new total.
    void IncreaseTotalScore(int score) override;
    // Caches the score, then delivers it once signed in; a delivery removes it from the cache.
    void InternalSubmitScore(int score, const std::string& mode) override;
    // Whether the shared boards take only issued games (then no score is posted).
    bool VerifiesGames() const;
    // Asks the service for a game of the mode; none when its boards are this device's own.
    std::shared_ptr<GameTicket> RequestGame(const std::string& mode);
    // Asks the service about today's daily challenge; none when its boards are this device's
    // own (the daily is played only on a score service).
    std::shared_ptr<DailyAnswer> RequestDaily();
    // Issued games the service has taken during this run: a standing may have changed.
    int DeliveredGames() const { return _deliveredGames; }
    // A finished (or abandoned) game of an issued ticket: cached, then sent once signed in,
    // again after growing waits while the service fails; it leaves the cache once the service
    // took or refused it. Games without a ticket are not sent.
    void SubmitGame(const data::PlayedGameArgument& game);
    // The service's leaderboard id of a mode (or "total").
    std::string FindLeaderBoardId(const std::string& modeId);
    // Opens the ranking window on the mode (or "total"), signing in first when needed.
    void ShowLeaderBoard(const std::string& modeId);

    data::RequestCache& RequestCache() const;
    // The loader of a ranking key ("classic_week"), made on first use.
    LeaderBoardLoader& Loader(const std::string& leaderBoardId);
    void CleanCache();

    // The waits between attempts at a score the service did not take (frame time).
    platform::BackoffPolicy deliveryRetry;

protected:
    void OnStart() override;

private:
    static platform::Routine DeliverRoutine(LeaderBoardSubSystem* self, int score, std::string mode);
    static platform::Routine DeliverGameRoutine(LeaderBoardSubSystem* self, std::string gameId);
    void StartDelivery(int score, const std::string& mode);
    bool IsCached(int score, const std::string& mode) const;
    // The ranking window for a service leaderboard id, on the mode that maps to it.
    void OpenRankingWindow(const std::string& leaderBoardId);

    AuthenSubSystem* authenSubSystem = nullptr;
    const platform::Container* container = nullptr;
    platform::GameServices* _services = nullptr;
    gui::GUI* _gui = nullptr;
    std::vector<LeaderBoardLoader*> loaders;
    int _deliveredGames = 0;
};

}  // namespace blocks::leaderboard
