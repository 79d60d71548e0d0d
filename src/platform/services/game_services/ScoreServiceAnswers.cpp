/*
 * Checks parsed JSON answers field by field and turns them into the game's own types. The readers
 * share a pattern: make sure the answer is an object, look fields up with Member, bound numbers
 * with Integer, and stop at the first field that does not fit. Ranking rows and the player's own
 * entry both go through ReadEntry. A refusal leaves through Fail or Malformed, which fill the
 * caller's problem text; on success that text is left untouched. Nothing is kept between calls,
 * and members a reader does not ask for are ignored.
 */
#include "platform/services/game_services/ScoreServiceAnswers.h"

#include <algorithm>
#include <limits>

#include "platform/services/game_services/ScoreRange.h"

namespace blocks::platform {

namespace {

// Also bounds the leaderboard id in the daily challenge's answer.
constexpr std::size_t kMaxPlayerIdBytes = 128;

// Null means the member is absent; a member holding JSON null still gives a pointer. The readers
// rely on this to accept "self": null yet refuse an answer without "self". The pointer leads into
// the answer and lasts no longer than it does.
const json::Json* Member(const json::Json& object, const char* name) {
    auto member = object.find(name);
    return member == object.end() ? nullptr : &*member;
}

// A whole number from `low` to `high`, or nothing.
std::optional<std::int64_t> Integer(const json::Json* value, std::int64_t low, std::int64_t high) {
    if (!value) return std::nullopt;
    std::int64_t number = 0;
    // Tested first because is_number_integer is true for unsigned numbers too. Without the limit
    // below, 18446744073709551615 would turn into -1 in the cast.
    if (value->is_number_unsigned()) {
        auto unsignedNumber = value->get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        number = static_cast<std::int64_t>(unsignedNumber);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
    } else {
        // Text, booleans and numbers with a fraction part end here; even 5.0 is refused.
        return std::nullopt;
    }
    if (number < low || number > high) return std::nullopt;
    return number;
}

std::optional<RankingEntry> ReadEntry(const json::Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto* id = Member(value, "i");
    auto* name = Member(value, "n");
    // The upper limit of 1,000,000,000 is below the largest int, so the cast to int further down
    // loses nothing. The rank is bounded by the largest int for the same reason.
    auto score = Integer(Member(value, "s"), 0, kMaxLeaderboardScore);
    auto rank = Integer(Member(value, "r"), 1, std::numeric_limits<int>::max());
    if (!id || !id->is_string() || !name || !name->is_string() || !score || !rank) return std::nullopt;
    return RankingEntry{id->get<std::string>(), name->get<std::string>(), static_cast<int>(*score),
                        static_cast<int>(*rank)};
}

bool Fail(std::string& problem, std::string what) {
    problem = std::move(what);
    return false;
}
// Returns nullopt rather than a particular optional, so readers of different result types can set
// the problem and return in one statement.
std::nullopt_t Malformed(std::string& problem, std::string what) {
    problem = std::move(what);
    return std::nullopt;
}

}  // namespace

bool UsableToken(std::string_view token) {
    // Bytes of 0x80 and up are refused whether char is signed or not: as negative values they fail
    // the first comparison, as positive ones the second.
    return !token.empty() && token.size() <= kMaxTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::optional<ScoreServiceAccount> ReadAccountAnswer(const json::Json& answer, std::string& problem) {
    if (!answer.is_object()) return Malformed(problem, "the account is not a JSON object");
    auto* player = Member(answer, "playerId");
    auto* token = Member(answer, "token");
    // The order matters: get_ref throws on a value of another type, so the string test must come
    // before it.
    if (!player || !player->is_string() || player->get_ref<const std::string&>().empty() ||
        player->get_ref<const std::string&>().size() > kMaxPlayerIdBytes)
        return Malformed(problem, "\"playerId\" is not a player id");
    if (!token || !token->is_string() || !UsableToken(token->get_ref<const std::string&>()))
        return Malformed(problem, "\"token\" is not a usable token");
    return ScoreServiceAccount{player->get<std::string>(), token->get<std::string>()};
}

std::optional<RankingPage> ReadRankingAnswer(const json::Json& answer, std::string& problem) {
    if (!answer.is_object()) return Malformed(problem, "the ranking is not a JSON object");
    auto* entries = Member(answer, "entries");
    auto* self = Member(answer, "self");
    auto* more = Member(answer, "more");
    if (!entries || !entries->is_array()) return Malformed(problem, "\"entries\" is not a list");
    if (!self || !(self->is_null() || self->is_object()))
        return Malformed(problem, "\"self\" is neither an entry nor null");
    if (!more || !more->is_boolean()) return Malformed(problem, "\"more\" is not true or false");
    RankingPage page;
    for (const auto& item : *entries) {
        auto entry = ReadEntry(item);
        // The place is counted from 1: after two good entries, a bad third is reported as "entry
        // 3". One bad entry refuses the whole page, while an empty list is valid.
        if (!entry) return Malformed(problem, "entry " + std::to_string(page.entries.size() + 1) + " is malformed");
        page.entries.push_back(std::move(*entry));
    }
    if (self->is_object()) {
        page.self = ReadEntry(*self);
        if (!page.self) return Malformed(problem, "\"self\" is malformed");
    }
    page.more = more->get<bool>();
    return page;
}

bool ReadReportAnswer(const json::Json& answer, std::int64_t score, std::string& problem) {
    if (!answer.is_object()) return Fail(problem, "the standing is not a JSON object");
    // The score sent is the lower limit: after a report of 500, a best of 500 or 900 passes and
    // 400 is refused. Best and rank are checked but not handed back.
    if (!Integer(Member(answer, "best"), score, kMaxLeaderboardScore))
        return Fail(problem, "\"best\" is not a best of at least " + std::to_string(score));
    if (!Integer(Member(answer, "rank"), 1, std::numeric_limits<std::int64_t>::max()))
        return Fail(problem, "\"rank\" is not a rank");
    return true;
}

std::optional<IssuedGame> ReadIssuedGameAnswer(const json::Json& answer, std::string& problem) {
    // The comma operator drops the false from Fail once the problem is set and returns nullopt;
    // the returns below work the same way.
    if (!answer.is_object()) return Fail(problem, "the issued game is not a JSON object"), std::nullopt;
    auto* gameId = Member(answer, "gameId");
    // UsableToken alone would let through 1024 bytes; a game id is held to the tighter
    // kMaxGameIdBytes.
    if (!gameId || !gameId->is_string() || !UsableToken(gameId->get_ref<const std::string&>()) ||
        gameId->get_ref<const std::string&>().size() > kMaxGameIdBytes)
        return Fail(problem, "\"gameId\" is not a game id"), std::nullopt;
    // This is 9,007,199,254,740,991. Every whole number up to it has an exact double, so a seed
    // survives JSON tools that keep numbers as doubles.
    constexpr std::int64_t kLargestSeed = (std::int64_t{1} << 53) - 1;
    auto seed = Integer(Member(answer, "seed"), 0, kLargestSeed);
    if (!seed) return Fail(problem, "\"seed\" is not a seed"), std::nullopt;
    return IssuedGame{gameId->get<std::string>(), static_cast<std::uint64_t>(*seed)};
}

bool ReadPlayedGameAnswer(const json::Json& answer, std::int64_t score, std::string& problem) {
    if (!answer.is_object()) return Fail(problem, "the replayed game is not a JSON object");
    // With the same low and high limit, the range check becomes a test for equality.
    if (!Integer(Member(answer, "score"), score, score))
        return Fail(problem, "\"score\" is not the score sent, " + std::to_string(score));
    auto* ranked = Member(answer, "ranked");
    if (!ranked || !ranked->is_boolean()) return Fail(problem, "\"ranked\" is not a boolean");
    if (!Integer(Member(answer, "total"), 0, std::numeric_limits<std::int64_t>::max()))
        return Fail(problem, "\"total\" is not a total");
    // An unranked game is accepted without looking at "best" or "rank". A ranked one must carry
    // both in this same object.
    return !ranked->get<bool>() || ReadReportAnswer(answer, score, problem);
}

std::optional<DailyStatus> ReadDailyAnswer(const json::Json& answer, std::string& problem) {
    if (!answer.is_object()) return Malformed(problem, "the daily challenge is not a JSON object");
    auto* board = Member(answer, "leaderboard");
    auto day = Integer(Member(answer, "day"), 0, std::numeric_limits<std::int32_t>::max());
    auto* played = Member(answer, "played");
    auto* self = Member(answer, "self");
    // Zero is refused, so a caller counting down to the next day starts with at least one second.
    auto next = Integer(Member(answer, "nextInSeconds"), 1, 86'400);
    if (!board || !board->is_string() || board->get_ref<const std::string&>().empty() ||
        board->get_ref<const std::string&>().size() > kMaxPlayerIdBytes)
        return Malformed(problem, "\"leaderboard\" is not a leaderboard id");
    if (!day) return Malformed(problem, "\"day\" is not a day");
    if (!played || !played->is_boolean()) return Malformed(problem, "\"played\" is not true or false");
    if (!self || !(self->is_null() || self->is_object()))
        return Malformed(problem, "\"self\" is neither an entry nor null");
    if (!next) return Malformed(problem, "\"nextInSeconds\" is not within a day");
    // The player's entry starts out empty and stays so when "self" is null, which is a valid
    // answer.
    DailyStatus status{board->get<std::string>(), *day, played->get<bool>(), std::nullopt, *next};
    if (self->is_object()) {
        status.self = ReadEntry(*self);
        if (!status.self) return Malformed(problem, "\"self\" is malformed");
    }
    return status;
}

bool ReadNameAnswer(const json::Json& answer, const std::string& userName, std::string& problem) {
    if (!answer.is_object()) return Fail(problem, "the name answer is not a JSON object");
    auto* name = Member(answer, "userName");
    // Compared byte for byte: a service that trimmed or changed the name gets its answer refused.
    if (!name || !name->is_string() || name->get_ref<const std::string&>() != userName)
        return Fail(problem, "\"userName\" is not the name sent");
    return true;
}

}  // namespace blocks::platform
