#pragma once
// Readers of the score service's answers (wire contract v2). An answer is taken only when it
// has the contract's shape and types with values in range; anything else is malformed, and
// the reader says what was wrong for the log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/json/Json.h"
#include "platform/services/game_services/GameServices.h"

namespace blocks::platform {

// A session token is sent in a header: visible ASCII only (no space, no control character),
// and of a bounded length.
constexpr std::size_t kMaxTokenBytes = 1024;
bool UsableToken(std::string_view token);

struct ScoreServiceAccount {
    std::string playerId;
    std::string token;
};

// Each returns the value read, or nothing with `problem` set.
std::optional<ScoreServiceAccount> ReadAccountAnswer(const json::Json& answer, std::string& problem);
std::optional<RankingPage> ReadRankingAnswer(const json::Json& answer, std::string& problem);
// The standing after a report of `score`: the board's all-time best can be no lower than it.
bool ReadReportAnswer(const json::Json& answer, std::int64_t score, std::string& problem);
// A game issued for the player: a ticket that may travel in a path, and a seed below 2^53.
constexpr std::size_t kMaxGameIdBytes = 128;
std::optional<IssuedGame> ReadIssuedGameAnswer(const json::Json& answer, std::string& problem);
// The service's replay of a game sent with `score`: the same score, and a standing when ranked.
bool ReadPlayedGameAnswer(const json::Json& answer, std::int64_t score, std::string& problem);
// Today's daily challenge: a board id, a day, whether it is played, the player's entry or
// null, and the seconds to the next day (1 to 86 400).
std::optional<DailyStatus> ReadDailyAnswer(const json::Json& answer, std::string& problem);
// The service's copy of the name it now holds: the name sent.
bool ReadNameAnswer(const json::Json& answer, const std::string& userName, std::string& problem);

}  // namespace blocks::platform
