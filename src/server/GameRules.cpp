/*
 * Joins two lists of the master document into a GameRules: board records are matched with mode
 * records of the same id, and the mode is stored under the board's leaderBoardId. The total board
 * is picked out by its id alone. A file that cannot be opened, a missing list or a JSON error ends
 * the load with an exception that names the path.
 */
#include "server/GameRules.h"

#include "data/json/Json.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace blocks::server {
namespace {

constexpr const char* kTotalId = "total";
constexpr const char* kDailyId = "daily";

struct BoardOfMode {
    std::string id;
    std::string leaderBoardId;
    BLOCKS_JSON_FIELDS(id, leaderBoardId)
};

template <typename T>
std::vector<T> ReadList(const json::Json& document, const char* key, const std::string& path) {
    auto list = document.find(key);
    if (list == document.end()) throw std::runtime_error(path + " has no " + key);
    std::vector<T> records;
    json::Read(*list, records, std::string("$.") + key);
    return records;
}

}  // namespace

GameRules LoadGameRules(const std::string& masterPath) {
    std::ifstream file(masterPath, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the master document " + masterPath);
    std::ostringstream text;
    text << file.rdbuf();
    GameRules rules;
    try {
        // 8 << 20 is 8,388,608 bytes, so a larger document is not accepted.
        auto document = json::ParseUntrusted(text.str(), {.maxBytes = 8 << 20, .maxDepth = 32});
        auto modes = ReadList<puzzle::MasterMode>(document, "Blocks_MasterMode", masterPath);
        for (const auto& board : ReadList<BoardOfMode>(document, "Blocks_MasterLeaderBoard", masterPath)) {
            if (board.id == kTotalId) {
                rules.totalBoard = board.leaderBoardId;
                // The total has no rules of its own: skipping the search keeps it out of modes
                // even if a mode had the same id.
                continue;
            }
            for (const auto& mode : modes) {
                if (mode.id != board.id) continue;
                rules.modes[board.leaderBoardId] = mode;
                // Set only beside an entry in modes, so a named daily board can be looked up
                // there.
                if (board.id == kDailyId) rules.dailyBoard = board.leaderBoardId;
            }
        }
    } catch (const json::JsonError& error) {
        throw std::runtime_error(masterPath + ": " + error.what());
    }
    return rules;
}

}  // namespace blocks::server
