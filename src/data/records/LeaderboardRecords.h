#pragma once
// Leaderboard ids per mode and the offline cache of score submissions.
#include <string>
#include <vector>

#include "data/json/Records.h"

namespace blocks::data {

struct SubmitScoreArgument {
    int score = 0;
    std::string mode;  // a mode id, or "total"
    BLOCKS_JSON_FIELDS(score, mode)
};

struct RequestCache : IUserData {
    std::vector<SubmitScoreArgument> submitScores;
    BLOCKS_JSON_FIELDS(submitScores)
};

// Found by mode id (or "total").
struct MasterLeaderBoard : IMasterData, Multiable {
    std::string leaderBoardId;
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, leaderBoardId)
};

}  // namespace blocks::data
