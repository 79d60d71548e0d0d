#pragma once
// The word lists of the name filter and the two patterns built from them. The lists are JSON
// arrays of words shipped in the packaged files; `blocks data build-blacklist` builds the
// patterns into BlackListAsset.json, which is all the running game (and the score service)
// reads.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace blocks::leaderboard {

struct BlackListAsset {
    static constexpr const char* kFileName = "BlackListAsset.json";

    std::string rawBlacklist = "BlackList.json";  // file of forbidden words
    std::string rawWhiteList = "WhiteList.json";  // file of allowed words holding forbidden ones
    std::string blacklistPattern;
    std::string whiteListPattern;

    static std::string RegexPattern(const std::vector<std::string>& words);
    // Reads both word lists next to the asset and stores both patterns; false (with a log
    // line) when a list is unreadable, a pattern does not compile or the asset cannot be
    // written; the old asset is then kept.
    bool Build(const std::filesystem::path& folder);
    // The asset of a packaged-files folder; none (logged) when missing or malformed.
    static std::optional<BlackListAsset> Load(const std::filesystem::path& folder);
};

}  // namespace blocks::leaderboard
