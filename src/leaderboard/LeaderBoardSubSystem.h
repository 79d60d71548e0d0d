#pragma once
// Score submission with its offline cache, and the rankings. Every submission is first kept
// in RequestCache (stored at once), then a delivery routine waits for sign-in and posts it,
// again after growing waits while the service fails; a delivery (or a refusal for good)
// removes the cached entry. At start every cached entry is posted again, so a score made
// offline or before the first sign-in reaches the service on a later run. The total of all
// scores is kept here too, since every finished game passes through.
#include <memory>
#include <string>
#include <vector>

#include "listeners/IScoreSubmitter.h"
#include "platform/core/Component.h"
#include "platform/services/Backoff.h"

namespace blocks::data {
struct RequestCache;
}
namespace blocks::gui {
class GUI;
}
namespace blocks::platform {
class GameServices;
}

namespace blocks::leaderboard {

class AuthenSubSystem;
class LeaderBoardLoader;

class LeaderBoardSubSystem : public platform::Component, public listeners::IScoreSubmitter {
public:
    static constexpr const char* TOTAL_ID = "total";

    void OnInject(const platform::Container& container) override;

    // A finished or abandoned game: its score for the mode, then the new total.
    void SubmitScore(int score, const std::string& mode);
    // Adds to the player's total score, saves it and submits the new total.
    void IncreaseTotalScore(int score) override;
    // Caches the score, then delivers it once signed in; a delivery removes it from the cache.
    void InternalSubmitScore(int score, const std::string& mode) override;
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
    void StartDelivery(int score, const std::string& mode);
    bool IsCached(int score, const std::string& mode) const;
    // The ranking window for a service leaderboard id, on the mode that maps to it.
    void OpenRankingWindow(const std::string& leaderBoardId);

    AuthenSubSystem* authenSubSystem = nullptr;
    const platform::Container* container = nullptr;
    platform::GameServices* _services = nullptr;
    gui::GUI* _gui = nullptr;
    std::vector<LeaderBoardLoader*> loaders;
};

}  // namespace blocks::leaderboard
