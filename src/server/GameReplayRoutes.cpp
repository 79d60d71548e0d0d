/*
 * Issues games to players and settles them by replaying their moves. Issue hands out a ticket as
 * the game id together with a seed and stores the game; Settle later checks that ticket, replays
 * the moves on the stored seed and reports the score it worked out itself. Daily tells a player
 * where they stand in today's challenge. The store holds what links the calls: the board, the
 * seed, the issue time, and whether the game is ranked or settled. Times are in microseconds,
 * except the ticket's and the lifetime, which are in seconds.
 */
#include "server/GameReplayRoutes.h"

#include "platform/services/game_services/IssuedGameAnswers.h"
#include "server/Crypto.h"
#include "server/Spans.h"

namespace blocks::server {
namespace {

using Json = json::Json;

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr size_t kMaxRevives = 64;

RouteAnswer Refused(int status, std::string reason) { return {status, Json{{"error", std::move(reason)}}}; }

}  // namespace

Json EntryJson(const RankedEntry& entry) {
    return Json{{"i", entry.playerId}, {"n", entry.name}, {"s", entry.score}, {"r", entry.rank}};
}

GameReplayRoutes::GameReplayRoutes(ScoreStore& store, GameTickets tickets, GameRules rules,
                                   std::function<std::int64_t()> nowMicros)
    : _store(store), _tickets(std::move(tickets)), _rules(std::move(rules)), _nowMicros(std::move(nowMicros)) {}

RouteAnswer GameReplayRoutes::Issue(const std::string& playerId, const Json& body) {
    auto board = body.find("leaderboard");
    if (board == body.end() || !board->is_string()) return Refused(400, "\"leaderboard\" must be a string");
    const auto& boardId = board->get_ref<const std::string&>();
    // An empty totalBoard means there is none, so an empty id passes this test and is judged by
    // the mode lookup below.
    if (boardId == _rules.totalBoard && !boardId.empty())
        return Refused(422, "the total board sums verified games; no game is played on it");
    if (!_rules.modes.count(boardId)) return Refused(404, "unknown leaderboard");

    const std::int64_t now = _nowMicros();
    // The ticket carries a random nonce and the issue time in whole seconds; the game id and the
    // usual seed are both made from it.
    GameTicket ticket{RandomHex(8), now / kMicrosPerSecond};
    IssuedGame game{_tickets.Issue(playerId, ticket), playerId, boardId, _tickets.SeedOf(ticket.nonce), now};
    // Everyone's daily game of one day is dealt alike; a player's first of the day is ranked.
    const bool daily = boardId == _rules.dailyBoard;
    // The day's seed replaces the one from the nonce, while the game id stays unique to this
    // ticket.
    if (daily) game.seed = _tickets.SeedOfDay(DayAt(now));
    // The day key is given only for the daily board; other boards pass an empty one. The answer is
    // built from the game the store returns, since the store settles whether it is ranked.
    game = _store.IssueGame(std::move(game), daily ? PeriodOf(Span::Day, now) : "");
    return {201, Json{{"gameId", game.gameId},
                      {"seed", game.seed},
                      {"expiresAt", ticket.issuedSeconds + _rules.lifetimeSeconds},
                      {"ranked", game.ranked}}};
}

RouteAnswer GameReplayRoutes::Daily(const std::string& playerId) {
    if (_rules.dailyBoard.empty()) return Refused(404, "no daily challenge is played here");
    const std::int64_t now = _nowMicros();
    const PeriodKey today = PeriodOf(Span::Day, now);
    const bool played = _store.HasOnceGame(playerId, _rules.dailyBoard, today);
    // A page of one entry is enough, as only the player's own standing is used; it is null in the
    // answer when they have none today.
    auto page = _store.Page(_rules.dailyBoard, today, playerId, 1, 1);
    return {200, Json{{"leaderboard", _rules.dailyBoard},
                      {"day", DayAt(now)},
                      {"played", played},
                      {"self", page.self ? EntryJson(*page.self) : Json(nullptr)},
                      {"nextInSeconds", SecondsToNextDay(now)}}};
}

// Checks run from the cheapest to the dearest: the body's form, the ticket, the stored game, then
// the replay and the timing. Nothing is written until all have passed, so a refused attempt leaves
// the game open to be sent again.
RouteAnswer GameReplayRoutes::Settle(const std::string& playerId, const std::string& gameId, const Json& body) {
    auto moves = body.find("moves");
    auto revives = body.find("revives");
    auto score = body.find("score");
    if (moves == body.end() || !moves->is_string()) return Refused(400, "\"moves\" must be a string");
    if (revives == body.end() || !revives->is_array() || revives->size() > kMaxRevives)
        return Refused(400, "\"revives\" must be an array of placement counts");
    if (score == body.end() || !score->is_number_integer()) return Refused(400, "\"score\" must be an integer");

    puzzle::GameRecord record;
    record.moves = moves->get<std::string>();
    for (const auto& revive : *revives) {
        // The range is checked at 64 bits before the value is narrowed to int, so a large count is
        // refused instead of wrapping.
        if (!revive.is_number_integer() || revive.get<std::int64_t>() < 0 || revive.get<std::int64_t>() > INT32_MAX)
            return Refused(400, "\"revives\" must be an array of placement counts");
        record.revives.push_back(revive.get<int>());
    }

    const std::int64_t now = _nowMicros();
    auto ticket = _tickets.Verify(gameId, playerId);
    if (!ticket) return Refused(422, "no such game was issued to this player");
    // The last second still counts: issued at 1000 with a lifetime of 600, a game is accepted at
    // 1600 and refused at 1601.
    if (now / kMicrosPerSecond > ticket->issuedSeconds + _rules.lifetimeSeconds)
        return Refused(422, "the game expired");
    auto issued = _store.FindGame(playerId, gameId);
    if (!issued) return Refused(422, "no such game was issued to this player");
    if (issued->settled) return Refused(422, std::string(platform::kGameAlreadyReported));
    // The board was known when the game was issued, but the rules may have changed since.
    auto mode = _rules.modes.find(issued->board);
    if (mode == _rules.modes.end()) return Refused(422, "the game's leaderboard is no longer played");

    // The seed comes from the stored game, never from the body, so the moves are replayed on the
    // deal that was handed out.
    record.seed = issued->seed;
    const puzzle::ReplayResult replayed = puzzle::Replay(mode->second, record);
    if (replayed.refusal) return Refused(422, "the moves cannot have been played: " + *replayed.refusal);
    // The sent score is only compared; the replayed one is what gets stored and reported.
    if (score->get<std::int64_t>() != replayed.score)
        return Refused(422, "the score shown, " + std::to_string(score->get<std::int64_t>()) +
                                ", is not the moves' score " + std::to_string(replayed.score));
    if (auto problem = TimeProblem(mode->second, replayed, static_cast<int>(record.revives.size()),
                                   now - issued->issuedAt))
        return Refused(422, *problem);

    // Settling comes before any report. If another request settled the game after the check above,
    // the store gives no total here and the score is not reported twice.
    auto total = _store.SettleGame(playerId, gameId, replayed.score, issued->ranked);
    if (!total) return Refused(422, std::string(platform::kGameAlreadyReported));
    Json answer{{"score", replayed.score}, {"ranked", issued->ranked}, {"total", *total}};
    // An unranked game is settled and gets its total back, but reaches no leaderboard and has no
    // best or rank in its answer.
    if (!issued->ranked) return {200, answer};
    // The day and week are those the game was issued in, whenever it arrives.
    const auto periods = PeriodsAt(issued->issuedAt);
    auto standing = _store.Report(issued->board, periods, playerId, replayed.score, now);
    answer["best"] = standing.best;
    answer["rank"] = standing.rank;
    // The total board receives the player's new total, not this game's score.
    if (!_rules.totalBoard.empty()) _store.Report(_rules.totalBoard, periods, playerId, *total, now);
    return {200, answer};
}

// Compares the time since issue with what the replayed moves need and allow; nullopt means it
// fits. Both limits are inclusive.
std::optional<std::string> GameReplayRoutes::TimeProblem(const puzzle::MasterMode& mode,
                                                         const puzzle::ReplayResult& replayed, int revives,
                                                         std::int64_t elapsedMicros) const {
    // With a minimum of 200 ms per move, 100 placements give 100 * 200 * 1000 = 20,000,000
    // microseconds, so the game may not arrive before 20 seconds.
    const std::int64_t fastest = replayed.placements * _rules.minMoveMillis * 1'000;
    if (elapsedMicros < fastest)
        return "the game arrived sooner than its " + std::to_string(replayed.placements) + " placements can be made";
    // Without a timer there is no upper limit here; only the ticket's lifetime bounds the game.
    if (!mode.Timer.enable) return std::nullopt;
    // Each restart grants the full clock again: 60 seconds with two restarts make 180.
    const std::int64_t clock = static_cast<std::int64_t>(mode.Timer.sec) * (1 + replayed.timerRestarts);
    // On top of the clock come an allowance per placement, one per revive and a fixed grace, all
    // brought to microseconds before they are added.
    const std::int64_t longest = clock * kMicrosPerSecond + replayed.placements * _rules.moveAllowanceMillis * 1'000 +
                                 revives * _rules.reviveAllowanceSeconds * kMicrosPerSecond +
                                 _rules.graceSeconds * kMicrosPerSecond;
    if (elapsedMicros > longest) return std::string("the game arrived later than its clock allows");
    return std::nullopt;
}

}  // namespace blocks::server
