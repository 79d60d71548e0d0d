/*
 * Turns JSON into ranking entries and tolerates bad input member by member. CreateList skips
 * elements that are not objects, while Create keeps an object with missing or mistyped members and
 * fills in empty text or 0.
 */
#include "leaderboard/RankingModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace blocks::leaderboard {

namespace {

std::string TextOf(const json::Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int IntOf(const json::Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return 0;
    double value = found->get<double>();
    if (found->is_number_integer()) {
        auto wide = found->is_number_unsigned() ? static_cast<double>(found->get<std::uint64_t>()) : static_cast<double>(found->get<std::int64_t>());
        value = wide;
    }
    // Clamped while still a double, because casting a double outside the int range is undefined.
    // 3000000000 becomes 2147483647, and 12.9 is cut to 12.
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

std::optional<RankingModel> RankingModel::Create(const json::Json& object) {
    if (!object.is_object()) return std::nullopt;
    return RankingModel{TextOf(object, "i"), TextOf(object, "n"), IntOf(object, "s"), IntOf(object, "r")};
}

std::vector<RankingModel> RankingModel::CreateList(const json::Json& array) {
    std::vector<RankingModel> list;
    if (!array.is_array()) return list;
    for (const auto& object : array) {
        if (auto model = Create(object)) list.push_back(std::move(*model));
    }
    return list;
}

}  // namespace blocks::leaderboard
