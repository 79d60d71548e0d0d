/*
 * Turns the master document into a plain list of leaderboard ids: the file is read whole, parsed
 * under limits and mapped to records, and each id is checked before it is kept. One bad id rejects
 * the whole list.
 */
#include "server/Boards.h"

#include "data/json/Json.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace blocks::server {
namespace {

struct BoardRecord {
    std::string id;
    std::string leaderBoardId;
    BLOCKS_JSON_FIELDS(id, leaderBoardId)
};

// Accepts 1 to 64 bytes of ASCII letters, digits, `_`, `-` and `.`: `top-10` passes, `top:10` does
// not. That leaves out the colon and braces that delimit the Redis keys built around an id.
bool UsableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> LoadBoards(const std::string& masterPath) {
    std::ifstream file(masterPath, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the leaderboard list " + masterPath);
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<BoardRecord> records;
    try {
        auto document = json::ParseUntrusted(text.str(), {.maxBytes = 8 << 20, .maxDepth = 32});
        auto list = document.find("Blocks_MasterLeaderBoard");
        if (list == document.end()) throw std::runtime_error(masterPath + " has no Blocks_MasterLeaderBoard");
        json::Read(*list, records, "$.Blocks_MasterLeaderBoard");
    } catch (const json::JsonError& error) {
        // Gives parser errors the path and the exception type the caller is promised.
        throw std::runtime_error(masterPath + ": " + error.what());
    }
    std::vector<std::string> boards;
    for (const auto& record : records) {
        if (!UsableId(record.leaderBoardId))
            throw std::runtime_error(masterPath + ": unusable leaderboard id for " + record.id);
        boards.push_back(record.leaderBoardId);
    }
    if (boards.empty()) throw std::runtime_error(masterPath + " lists no leaderboard");
    return boards;
}

}  // namespace blocks::server
