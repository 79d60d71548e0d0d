#pragma once
// Issued games (wire contract v2): the service hands out a game's id and seed, the game sends
// its moves when it is over, and only the service's own replay of them reaches the boards.
// Independent of the HTTP layer: the routes pass the caller and the body in and send back
// the status and the answer.
#include "data/json/Json.h"
#include "server/GameRules.h"
#include "server/IssuedGames.h"
#include "puzzle/Replay.h"
#include "server/ScoreStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace blocks::server {

struct RouteAnswer {
    int status = 200;
    json::Json body;
};

// A ranking entry on the wire: {"i", "n", "s", "r"}.
json::Json EntryJson(const RankedEntry& entry);

class GameReplayRoutes {
public:
    GameReplayRoutes(ScoreStore& store, GameTickets tickets, GameRules rules, std::function<std::int64_t()> nowMicros);

    // POST /v1/games {"leaderboard": ID}; on the daily board, the game of the day.
    RouteAnswer Issue(const std::string& playerId, const json::Json& body);
    // GET /v1/daily: today's daily board, whether the player has had today's game, their
    // standing today and the seconds until the next one.
    RouteAnswer Daily(const std::string& playerId);
    // POST /v1/games/{gameId} {"moves": TEXT, "revives": [N, ...], "score": N}
    RouteAnswer Settle(const std::string& playerId, const std::string& gameId, const json::Json& body);

    const GameRules& Rules() const { return _rules; }

private:
    // Why a game that replayed cannot have been played in the time it took, or nothing.
    std::optional<std::string> TimeProblem(const puzzle::MasterMode& mode, const puzzle::ReplayResult& replayed,
                                           int revives, std::int64_t elapsedMicros) const;

    ScoreStore& _store;
    GameTickets _tickets;
    GameRules _rules;
    std::function<std::int64_t()> _nowMicros;
};

}  // namespace blocks::server
