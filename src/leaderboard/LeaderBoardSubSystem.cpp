/*
 * Delivers scores to the game services and hands out the loaders behind the ranking window.
 * SubmitScore makes two submissions, the game's score and the new total, and both take the same
 * path: cache, save, wait for sign-in, report. OnStart puts the cached entries through the same
 * delivery routine. For display, the service gets a leaderboard id, and the callback registered in
 * OnInject maps such an id back to a mode and opens the dialog.
 */
#include "leaderboard/LeaderBoardSubSystem.h"

#include <limits>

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

namespace blocks::leaderboard {

void LeaderBoardSubSystem::OnInject(const platform::Container& injector) {
    // Kept because loaders are created later, on demand, and are injected from it; the container
    // must outlive this component.
    container = &injector;
    authenSubSystem = injector.Find<AuthenSubSystem>();
    _services = injector.Find<platform::GameServices>();
    _gui = injector.Find<gui::GUI>();
    if (_services) {
        platform::Ref<LeaderBoardSubSystem> self(this);
        _services->SetLeaderboardScreen([self](const std::string& leaderBoardId) {
            if (self) self->OpenRankingWindow(leaderBoardId);
        });
    }
}

// What an earlier run left undelivered is posted again; it stays cached until a later
// submission of the same mode and score succeeds or a higher one displaces it.
void LeaderBoardSubSystem::OnStart() {
    auto* cache = data::Data::Get<data::RequestCache>();
    if (!cache) return;
    // A copy, so that a change to the cache during a delivery cannot disturb the loop.
    const auto replay = cache->submitScores;
    for (const auto& entry : replay) StartDelivery(entry.score, entry.mode, false);
}

data::RequestCache& LeaderBoardSubSystem::RequestCache() const {
    auto* cache = data::Data::Get<data::RequestCache>();
    if (!cache) throw std::logic_error("Not found type RequestCache");
    return *cache;
}

void LeaderBoardSubSystem::SubmitScore(int score, const std::string& mode) {
    InternalSubmitScore(score, mode);
    IncreaseTotalScore(score);
}

// The score is compared with the room left, so the addition itself cannot overflow: with the total
// 10 below the limit, a score of 25 exceeds 10 and the total becomes the limit. Without a
// UserBlocks record no total is submitted.
void LeaderBoardSubSystem::IncreaseTotalScore(int score) {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks) {
        log::Error("Not found type UserBlocks");
        return;
    }
    // The total only grows; it stops at the largest value instead of wrapping negative.
    blocks->totalScore = score > std::numeric_limits<int>::max() - blocks->totalScore
                             ? std::numeric_limits<int>::max()
                             : blocks->totalScore + score;
    data::Save(*blocks);
    InternalSubmitScore(blocks->totalScore, TOTAL_ID);
}

void LeaderBoardSubSystem::InternalSubmitScore(int score, const std::string& mode) {
    log::Debug("Submit score {} to leader board {}", score, mode);
    RequestCache().AddSubmitScore(score, mode);
    // Stored before delivery starts, so a score survives if the game closes while the routine is
    // still waiting for sign-in.
    data::Save(RequestCache());
    StartDelivery(score, mode, true);
}

void LeaderBoardSubSystem::StartDelivery(int score, const std::string& mode, bool removeOnSuccess) {
    if (!IsActiveAndEnabled()) return;  // still cached: the next start posts it
    StartRoutine(DeliverRoutine(this, score, mode, removeOnSuccess));
}

// The mode is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
platform::Routine LeaderBoardSubSystem::DeliverRoutine(LeaderBoardSubSystem* self, int score, std::string mode,
                                                       bool removeOnSuccess) {
    auto signedIn = [self] { return self->authenSubSystem && self->authenSubSystem->Authenticated(); };
    // Without an AuthenSubSystem the condition never becomes true, so nothing is reported and the
    // score stays cached.
    co_await platform::WaitUntil{signedIn};
    const std::string leaderBoardId = self->FindLeaderBoardId(mode);
    // The report can be answered after this component is gone; the entry then stays in the cache
    // even on success.
    platform::Ref<LeaderBoardSubSystem> alive(self);
    self->_services->ReportScore(score, leaderBoardId, [alive, score, mode, removeOnSuccess](const platform::ServiceResult& result) {
        // A failed report leaves the cached entry alone, and the next start posts it again.
        if (!result.success) {
            log::Debug("Score {} of {} not delivered: {}", score, mode, result.message);
            return;
        }
        if (!removeOnSuccess || !alive) return;
        alive->RequestCache().RemoveSubmitScore(score, mode);
        data::Save(alive->RequestCache());
    });
}

std::string LeaderBoardSubSystem::FindLeaderBoardId(const std::string& modeId) {
    // TOTAL_ID is looked up in the same table as the modes, so the total needs a record there as
    // well.
    return data::Data::Get<data::MasterLeaderBoard>(modeId).leaderBoardId;
}

void LeaderBoardSubSystem::ShowLeaderBoard(const std::string& modeId) {
    const std::string leaderBoardId = FindLeaderBoardId(modeId);
    if (authenSubSystem && authenSubSystem->Authenticated()) {
        _services->ShowLeaderboard(leaderBoardId);
        return;
    }
    if (!authenSubSystem) return;
    platform::Ref<LeaderBoardSubSystem> self(this);
    // Nothing is shown when sign-in fails. The leaderboard id was resolved beforehand and is
    // captured by value, so the callback does not depend on the caller's string.
    authenSubSystem->RequestSignIn([self, leaderBoardId](bool success, const std::string&) {
        if (success && self && self->_services) self->_services->ShowLeaderboard(leaderBoardId);
    });
}

void LeaderBoardSubSystem::OpenRankingWindow(const std::string& leaderBoardId) {
    if (!_gui) return;
    std::string mode;
    for (const auto& record : data::Data::Alls<data::MasterLeaderBoard>()) {
        if (record.leaderBoardId == leaderBoardId) {
            mode = record.id;
            break;
        }
    }
    // An id without a record leaves the mode empty, and the dialog then turns to the first mode
    // its view lists. No time span is passed, so defaultLifeTime applies.
    _gui->Show<LeaderBoardDialog>(mode);
}

// One loader exists per key, so asking for "classic_week" twice gives the same object with the
// entries it already has. The search is linear over the keys used so far.
LeaderBoardLoader& LeaderBoardSubSystem::Loader(const std::string& leaderBoardId) {
    for (auto* loader : loaders) {
        if (loader->leaderBoardId == leaderBoardId) return *loader;
    }
    auto& loader = Owner().AddComponent<LeaderBoardLoader>();
    loader.leaderBoardId = leaderBoardId;
    // A loader added at this point is injected by hand; without its services, Load would only
    // report an error.
    if (container) loader.OnInject(*container);
    loaders.push_back(&loader);
    return loader;
}

void LeaderBoardSubSystem::CleanCache() {
    // Loaders are emptied but not removed, so a view's CurrentView pointer stays valid.
    for (auto* loader : loaders) loader->CleanCache();
}

}  // namespace blocks::leaderboard
