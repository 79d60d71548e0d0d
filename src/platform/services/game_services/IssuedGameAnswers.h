#pragma once
// Texts of the score service's answers that the game acts on, the same for both sides.
#include <string_view>

namespace blocks::platform {

// A game the service has settled already: a send whose answer was lost (a time-out on a slow
// link) is followed by this when tried again, and the game is on the boards.
inline constexpr std::string_view kGameAlreadyReported = "the game was already reported";

}  // namespace blocks::platform
