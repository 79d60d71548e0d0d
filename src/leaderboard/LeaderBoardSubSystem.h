#pragma once
// Score submission. For now scores only reach the log; the game-services delivery with its
// offline cache plugs in behind InternalSubmitScore. The total score is kept here because
// every finished game passes through this component.
#include <string>

#include "platform/core/Component.h"
#include "listeners/IScoreSubmitter.h"

namespace blocks::leaderboard {

class LeaderBoardSubSystem : public platform::Component, public listeners::IScoreSubmitter {
public:
    static constexpr const char* kTotalBoard = "total";

    // A finished or abandoned game: its score for the mode, then the new total.
    void SubmitScore(int score, const std::string& mode);
    // Adds to the player's total score, saves it and submits the new total.
    void IncreaseTotalScore(int score) override;
    // Hands one score to the game services.
    void InternalSubmitScore(int score, const std::string& mode) override;
    // Opens the service's ranking of a mode (or "total").
    void ShowLeaderBoard(const std::string& modeId);
};

}  // namespace blocks::leaderboard
