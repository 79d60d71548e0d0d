#pragma once
// The leaderboards the service keeps: the `leaderBoardId`s of the game's master document.
#include <string>
#include <vector>

namespace blocks::server {

// Reads the "Blocks_MasterLeaderBoard" list of a master document; throws std::runtime_error
// with the reason when the file is missing, malformed or lists no leaderboard.
std::vector<std::string> LoadBoards(const std::string& masterPath);

}  // namespace blocks::server
