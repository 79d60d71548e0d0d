#pragma once
// Score submission as the game driver sees it; the leaderboard subsystem implements it.
#include <string>

namespace blocks::listeners {

class IScoreSubmitter {
public:
    virtual ~IScoreSubmitter() = default;
    virtual void InternalSubmitScore(int score, const std::string& mode) = 0;
    virtual void IncreaseTotalScore(int score) = 0;
};

}  // namespace blocks::listeners
