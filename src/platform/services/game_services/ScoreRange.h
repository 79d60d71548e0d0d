#pragma once
// The scores a leaderboard takes, the same for the game and the score service: a score or
// total beyond it is refused, so the game's total stops there too.
#include <cstdint>

namespace blocks::platform {

inline constexpr std::int64_t kMaxLeaderboardScore = 1'000'000'000;

}  // namespace blocks::platform
