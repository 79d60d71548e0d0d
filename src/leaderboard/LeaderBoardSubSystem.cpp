#include "leaderboard/LeaderBoardSubSystem.h"

#include <limits>

#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "log/Log.h"

namespace blocks::leaderboard {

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
    // The total only grows; it stops at the largest value instead of wrapping negative.
    blocks->totalScore = score > std::numeric_limits<int>::max() - blocks->totalScore
                             ? std::numeric_limits<int>::max()
                             : blocks->totalScore + score;
    data::Save(*blocks);
    InternalSubmitScore(blocks->totalScore, kTotalBoard);
}

void LeaderBoardSubSystem::InternalSubmitScore(int score, const std::string& mode) {
    log::Debug("Submit score {} to leader board {}", score, mode);
}

void LeaderBoardSubSystem::ShowLeaderBoard(const std::string& modeId) {
    log::Debug("Leader board {} is not available yet", modeId);
}

}  // namespace blocks::leaderboard
