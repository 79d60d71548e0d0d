/*
 * Sends results to the game services on one of two paths, chosen by VerifiesGames: bare scores, or
 * whole games under an id the service issued. Either kind is saved in the request cache before its
 * coroutine starts, and the coroutine takes it out only on success or a final refusal, so the
 * cache is the record of what is still owed. Service answers arrive through callbacks that fill
 * shared objects, which the routines poll. The ranking side maps mode ids to service ids and back,
 * and holds one loader per ranking key.
 */
#include "leaderboard/LeaderBoardSubSystem.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "data/records/LeaderboardRecords.h"
#include "gui/GUI.h"
#include "leaderboard/AuthenSubSystem.h"
#include "leaderboard/LeaderBoardDialog.h"
#include "leaderboard/LeaderBoardLoader.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/services/game_services/GameServices.h"
#include "platform/services/game_services/IssuedGameAnswers.h"
#include "platform/services/game_services/ScoreRange.h"

namespace blocks::leaderboard {

void LeaderBoardSubSystem::OnInject(const platform::Container& injector) {
    container = &injector;
    authenSubSystem = injector.Find<AuthenSubSystem>();
    _services = injector.Find<platform::GameServices>();
    _gui = injector.Find<gui::GUI>();
    if (_services) {
        platform::Ref<LeaderBoardSubSystem> self(this);
        // The callback receives the service's board id, not a mode, which is why OpenRankingWindow
        // has to look the mode up.
        _services->SetLeaderboardScreen([self](const std::string& leaderBoardId) {
            if (self) self->OpenRankingWindow(leaderBoardId);
        });
    }
}

// What an earlier run left undelivered is posted again, and leaves the cache once delivered.
void LeaderBoardSubSystem::OnStart() {
    auto* cache = data::Data::Get<data::RequestCache>();
    if (!cache) return;
    if (VerifiesGames() && !cache->submitScores.empty()) {
        // Bare scores are never taken where only replayed games count.
        log::Warn("{} cached scores dropped: the score service takes only the games it issued",
                  cache->submitScores.size());
        cache->submitScores.clear();
        data::Save(*cache);
    }
    // A copy, because a delivery removes its entry from submitScores and would break the iteration
    // if it finished during the loop.
    const auto replay = cache->submitScores;
    for (const auto& entry : replay) StartDelivery(entry.score, entry.mode);
    for (const auto& game : cache->playedGames)
        if (IsActiveAndEnabled()) StartRoutine(DeliverGameRoutine(this, game.gameId));
}

bool LeaderBoardSubSystem::VerifiesGames() const { return _services && _services->VerifiesGames(); }

// The ticket is returned before the service has answered. The callback holds its own reference, so
// the ticket outlives a caller that drops it early.
std::shared_ptr<GameTicket> LeaderBoardSubSystem::RequestGame(const std::string& mode) {
    if (!VerifiesGames()) return nullptr;
    auto ticket = std::make_shared<GameTicket>();
    _services->IssueGame(FindLeaderBoardId(mode), [ticket](const platform::ServiceResult& result,
                                                           const platform::IssuedGame& game) {
        if (result.success) {
            ticket->gameId = game.gameId;
            ticket->seed = game.seed;
        }
        // Set on failure as well, so a caller polling it can stop waiting, and set last, so the id
        // and seed are already in place by then.
        ticket->answered = true;
    });
    return ticket;
}

// Same hand-over as RequestGame: an empty answer now, filled in by the callback later.
std::shared_ptr<DailyAnswer> LeaderBoardSubSystem::RequestDaily() {
    if (!VerifiesGames()) return nullptr;
    auto answer = std::make_shared<DailyAnswer>();
    _services->LoadDaily([answer](const platform::ServiceResult& result, const platform::DailyStatus& status) {
        if (result.success) answer->status = status;
        answer->answered = true;
    });
    return answer;
}

// The game must be cached before the routine starts, because DeliverGameRoutine carries only the
// id, reads the game from the cache and ends when it finds none. With the component inactive the
// game just stays cached for the next start.
void LeaderBoardSubSystem::SubmitGame(const data::PlayedGameArgument& game) {
    if (!VerifiesGames() || game.gameId.empty()) return;
    log::Debug("Submit game {} of {} with score {}", game.gameId, game.mode, game.score);
    RequestCache().AddPlayedGame(game);
    data::Save(RequestCache());
    if (IsActiveAndEnabled()) StartRoutine(DeliverGameRoutine(this, game.gameId));
}

// For code that cannot go on without the cache: a missing one throws. OnStart asks Data directly
// instead, so that it can simply return.
data::RequestCache& LeaderBoardSubSystem::RequestCache() const {
    auto* cache = data::Data::Get<data::RequestCache>();
    if (!cache) throw std::logic_error("Not found type RequestCache");
    return *cache;
}

// Where only issued games count, the first call posts nothing, yet the total is still raised and
// saved on this device.
void LeaderBoardSubSystem::SubmitScore(int score, const std::string& mode) {
    InternalSubmitScore(score, mode);
    IncreaseTotalScore(score);
}

void LeaderBoardSubSystem::IncreaseTotalScore(int score) {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks) {
        log::Error("Not found type UserBlocks");
        return;
    }
    // The total only grows, up to the largest score a leaderboard takes (so it never wraps).
    constexpr auto kMax = static_cast<int>(platform::kMaxLeaderboardScore);
    // Compares with the room left instead of adding first, which could overflow. With 30 left
    // below kMax, a score of 20 is added in full and a score of 50 sets the total to kMax.
    if (blocks->totalScore < kMax) blocks->totalScore = score > kMax - blocks->totalScore ? kMax : blocks->totalScore + score;
    data::Save(*blocks);
    InternalSubmitScore(blocks->totalScore, TOTAL_ID);
}

void LeaderBoardSubSystem::InternalSubmitScore(int score, const std::string& mode) {
    if (VerifiesGames()) return;  // the game itself is sent, by SubmitGame
    log::Debug("Submit score {} to leader board {}", score, mode);
    RequestCache().AddSubmitScore(score, mode);
    data::Save(RequestCache());
    StartDelivery(score, mode);
}

void LeaderBoardSubSystem::StartDelivery(int score, const std::string& mode) {
    if (!IsActiveAndEnabled()) return;  // still cached: the next start posts it
    StartRoutine(DeliverRoutine(this, score, mode));
}

// Matches score and mode together, so once a different score has replaced this one for the mode,
// the answer is false and the older delivery stops retrying.
bool LeaderBoardSubSystem::IsCached(int score, const std::string& mode) const {
    const auto hash = data::SubmitScoreArgument::Hash(score, mode);
    const auto& entries = RequestCache().submitScores;
    return std::any_of(entries.begin(), entries.end(), [hash](const auto& entry) { return entry.HashCode() == hash; });
}

// Posted once signed in, then again after growing waits while the service fails, for as long
// as the cache holds it; delivered or refused for good, it leaves the cache.
platform::Routine LeaderBoardSubSystem::DeliverRoutine(LeaderBoardSubSystem* self, int score, std::string mode) {
    // Each routine has its own backoff, so a score that keeps failing does not lengthen the waits
    // of the others.
    platform::Backoff backoff(self->deliveryRetry);
    // Evaluated anew at each poll. Without an AuthenSubSystem it stays false, and the score
    // remains cached.
    auto signedIn = [self] { return self->authenSubSystem && self->authenSubSystem->Authenticated(); };
    // The first pass skips the cache test, so a submitted score is posted at least once; only
    // repeats depend on the entry still being there.
    for (bool first = true;; first = false) {
        if (!first && !self->IsCached(score, mode)) co_return;  // delivered meanwhile, or a higher one came
        co_await platform::WaitUntil{signedIn};
        // An empty optional means no answer yet. It is made anew for each attempt, so a late
        // answer to an earlier one cannot be taken for this one, and it is shared so the callback
        // can still write if the routine is gone.
        auto answer = std::make_shared<std::optional<platform::ServiceResult>>();
        self->_services->ReportScore(score, self->FindLeaderBoardId(mode),
                                     [answer](const platform::ServiceResult& result) { *answer = result; });
        auto answered = [answer] { return answer->has_value(); };
        co_await platform::WaitUntil{answered};
        const platform::ServiceResult result = **answer;
        // A refusal ends the loop just as success does, since sending the same score again would
        // only repeat it.
        if (result.success || result.refused) {
            if (result.refused) log::Warn("Score {} of {} refused by the game services, dropped: {}", score, mode, result.message);
            self->RequestCache().RemoveSubmitScore(score, mode);
            // Without this save the next run would read the old cache and post the score again.
            data::Save(self->RequestCache());
            co_return;
        }
        log::Debug("Score {} of {} not delivered: {}", score, mode, result.message);
        co_await platform::WaitSeconds{backoff.Next()};
    }
}

// The id is taken by value because the coroutine runs on after the caller's string, which may
// belong to a cache entry, is gone.
platform::Routine LeaderBoardSubSystem::DeliverGameRoutine(LeaderBoardSubSystem* self, std::string gameId) {
    platform::Backoff backoff(self->deliveryRetry);
    auto signedIn = [self] { return self->authenSubSystem && self->authenSubSystem->Authenticated(); };
    for (;;) {
        co_await platform::WaitUntil{signedIn};
        // Looked up on each pass, after the sign-in wait, since another routine for the same id
        // may have removed the game in the meantime.
        const auto& cached = self->RequestCache().playedGames;
        auto found = std::find_if(cached.begin(), cached.end(), [&](const auto& game) { return game.gameId == gameId; });
        if (found == cached.end()) co_return;  // delivered meanwhile
        // Game and mode are copied out before the next wait, because the cache can change while
        // the routine is suspended and leave found pointing at nothing valid.
        const platform::PlayedGame game{found->gameId, found->moves, found->revives, found->score};
        const std::string mode = found->mode;
        auto answer = std::make_shared<std::optional<platform::ServiceResult>>();
        self->_services->ReportGame(game, [answer](const platform::ServiceResult& result) { *answer = result; });
        auto answered = [answer] { return answer->has_value(); };
        co_await platform::WaitUntil{answered};
        const platform::ServiceResult result = **answer;
        if (result.success || result.refused) {
            // This refusal means an earlier report did arrive, so nothing is lost and it is logged
            // as information, not as a warning.
            if (result.refused && result.message == platform::kGameAlreadyReported) {
                log::Info("Game {} of {} is on the score service already (an earlier send was answered too late)",
                          gameId, mode);
            } else if (result.refused) {
                log::Warn("Game {} of {} (score {}) refused by the score service, dropped: {}", gameId, mode,
                          game.score, result.message);
            }
            if (result.success) ++self->_deliveredGames;
            self->RequestCache().RemovePlayedGame(gameId);
            data::Save(self->RequestCache());
            co_return;
        }
        log::Debug("Game {} of {} not delivered: {}", gameId, mode, result.message);
        co_await platform::WaitSeconds{backoff.Next()};
    }
}

std::string LeaderBoardSubSystem::FindLeaderBoardId(const std::string& modeId) {
    return data::Data::Get<data::MasterLeaderBoard>(modeId).leaderBoardId;
}

void LeaderBoardSubSystem::ShowLeaderBoard(const std::string& modeId) {
    const std::string leaderBoardId = FindLeaderBoardId(modeId);
    if (authenSubSystem && authenSubSystem->Authenticated()) {
        _services->ShowLeaderboard(leaderBoardId);
        return;
    }
    if (!authenSubSystem) return;
    // Sign-in answers later, so the callback keeps its own copy of the board id and tests the Ref
    // before use. A failed sign-in opens nothing.
    platform::Ref<LeaderBoardSubSystem> self(this);
    authenSubSystem->RequestSignIn([self, leaderBoardId](bool success, const std::string&) {
        if (success && self && self->_services) self->_services->ShowLeaderboard(leaderBoardId);
    });
}

// The reverse of FindLeaderBoardId: the first record with this board id gives the mode. When none
// matches, the dialog is still shown, with an empty mode.
void LeaderBoardSubSystem::OpenRankingWindow(const std::string& leaderBoardId) {
    if (!_gui) return;
    std::string mode;
    for (const auto& record : data::Data::Alls<data::MasterLeaderBoard>()) {
        if (record.leaderBoardId == leaderBoardId) {
            mode = record.id;
            break;
        }
    }
    _gui->Show<LeaderBoardDialog>(mode);
}

// The list holds pointers, so its growth does not move a loader and references returned earlier
// stay valid.
LeaderBoardLoader& LeaderBoardSubSystem::Loader(const std::string& leaderBoardId) {
    for (auto* loader : loaders) {
        if (loader->leaderBoardId == leaderBoardId) return *loader;
    }
    auto& loader = Owner().AddComponent<LeaderBoardLoader>();
    loader.leaderBoardId = leaderBoardId;
    // A loader requested before this component's own OnInject has no container to draw on and is
    // not injected here.
    if (container) loader.OnInject(*container);
    loaders.push_back(&loader);
    return loader;
}

void LeaderBoardSubSystem::CleanCache() {
    // Only the contents go; the loaders stay listed under their keys, so Loader keeps returning
    // the same ones.
    for (auto* loader : loaders) loader->CleanCache();
}

}  // namespace blocks::leaderboard
