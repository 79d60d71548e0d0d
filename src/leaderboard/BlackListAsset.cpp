/*
 * Turns two JSON word lists into a pair of patterns and reads the stored result back. Build reads
 * both lists, makes one pattern from each and checks that the pair compiles, and only then changes
 * its own fields and the file on disk. Load needs just the finished file and never opens the word
 * lists. Both go through ReadFile, and a failed read or parse is logged and returned as an empty
 * result.
 */
#include "leaderboard/BlackListAsset.h"

#include <fstream>
#include <sstream>

#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/text/WordFilter.h"

namespace blocks::leaderboard {

namespace {

// 4 << 20 is 4,194,304 bytes; a file of exactly that size is still accepted.
constexpr std::uintmax_t kMaxFileBytes = 4 << 20;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        log::Error("Word filter: cannot read {}", path.string());
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A failed open shows in the state of `file`. An empty file sets the fail bit on `bytes`
    // instead, so it comes back as an empty string and is left to the parser.
    if (!file) {
        log::Error("Word filter: cannot read {}", path.string());
        return std::nullopt;
    }
    return bytes.str();
}

std::optional<std::vector<std::string>> ReadWords(const std::filesystem::path& path) {
    auto text = ReadFile(path);
    if (!text) return std::nullopt;
    try {
        auto document = json::ParseUntrusted(*text);
        if (!document.is_array()) throw json::JsonError("expected an array of words");
        std::vector<std::string> words;
        // An element whose conversion throws rejects the whole list, so a caller never gets part
        // of one. An empty array is valid and gives no words.
        for (const auto& word : document) words.push_back(word.get<std::string>());
        return words;
    } catch (const std::exception& error) {
        log::Error("Word filter: {} is not a list of words: {}", path.string(), error.what());
        return std::nullopt;
    }
}

}  // namespace

std::string BlackListAsset::RegexPattern(const std::vector<std::string>& words) { return platform::WordPattern(words); }

bool BlackListAsset::Build(const std::filesystem::path& folder) {
    auto forbidden = ReadWords(folder / rawBlacklist);
    auto allowed = ReadWords(folder / rawWhiteList);
    // Both lists are read before this test, so one run logs the problems of both.
    if (!forbidden || !allowed) return false;
    std::string black = RegexPattern(*forbidden);
    std::string white = RegexPattern(*allowed);
    platform::WordFilter check(black, white);
    if (!check.Ok()) {
        log::Error("Word filter: the word lists give a pattern that does not compile: {}", check.Error());
        return false;
    }
    // From here the object holds the new patterns; the file on disk follows only with the rename
    // below.
    blacklistPattern = std::move(black);
    whiteListPattern = std::move(white);
    json::Json document = {{"rawBlacklist", rawBlacklist},
                           {"rawWhiteList", rawWhiteList},
                           {"blacklistPattern", blacklistPattern},
                           {"whiteListPattern", whiteListPattern}};
    auto target = folder / kFileName;
    auto temporary = target;
    // The new text goes to BlackListAsset.json.tmp in the same folder, so a failed write leaves
    // the existing asset untouched.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << document.dump(2) << '\n';
        // Flushing here brings out write errors while the old asset is still in place; the end of
        // the block then closes the stream before the rename.
        if (!file.flush()) {
            log::Error("Word filter: cannot write {}", temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        log::Error("Word filter: cannot replace {}: {}", target.string(), error.message());
        return false;
    }
    log::Info("Word filter: {} forbidden and {} allowed words built into {}", forbidden->size(), allowed->size(),
              target.string());
    return true;
}

std::optional<BlackListAsset> BlackListAsset::Load(const std::filesystem::path& folder) {
    auto text = ReadFile(folder / kFileName);
    if (!text) return std::nullopt;
    try {
        auto document = json::ParseUntrusted(*text);
        BlackListAsset asset;
        asset.rawBlacklist = document.value("rawBlacklist", asset.rawBlacklist);
        asset.rawWhiteList = document.value("rawWhiteList", asset.rawWhiteList);
        // The file names above fall back to their defaults, but at() throws for a missing pattern,
        // so an asset lacking either one is rejected.
        asset.blacklistPattern = document.at("blacklistPattern").get<std::string>();
        asset.whiteListPattern = document.at("whiteListPattern").get<std::string>();
        return asset;
    } catch (const std::exception& error) {
        log::Error("Word filter: {} is malformed: {}", (folder / kFileName).string(), error.what());
        return std::nullopt;
    }
}

}  // namespace blocks::leaderboard
