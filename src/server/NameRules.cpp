/*
 * Judges a display name and words the reason when it is refused. FromWordLists reads both lists
 * and builds one filter, which copies of the rules share. Refusal then checks form, length and
 * content in that order, and the first failure gives the answer.
 */
#include "server/NameRules.h"

#include "data/json/Json.h"
#include "platform/text/PlayerName.h"
#include "platform/text/WordFilter.h"
#include "server/StructuredLog.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace blocks::server {
namespace {

std::optional<std::vector<std::string>> ReadWordList(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> words;
    try {
        // A file that did not open throws the parser's error type, so it is logged and answered
        // like damaged JSON.
        if (!file) throw json::JsonError("cannot read the file");
        json::Read(json::ParseUntrusted(text.str(), {.maxBytes = 4 << 20, .maxDepth = 4}), words);
    } catch (const json::JsonError& error) {
        LogEvent("error", "word_list_unusable", {{"path", path}, {"reason", error.what()}});
        return std::nullopt;
    }
    return words;
}

}  // namespace

NameRules NameRules::FromWordLists(const std::string& blacklistPath, const std::string& whitelistPath) {
    auto forbidden = ReadWordList(blacklistPath);
    // Read before either result is tested, so two bad lists are both logged; one alone already
    // leaves the filter out.
    auto allowed = ReadWordList(whitelistPath);
    if (!forbidden || !allowed) return NameRules();
    auto filter = std::make_shared<platform::WordFilter>(platform::WordPattern(*forbidden),
                                                         platform::WordPattern(*allowed));
    if (!filter->Ok()) {
        LogEvent("error", "word_list_unusable", {{"path", blacklistPath}, {"reason", filter->Error()}});
        return NameRules();
    }
    return NameRules(std::move(filter));
}

std::optional<std::string> NameRules::Refusal(std::string_view name) const {
    // With no length limit, cleaning changes only unfit text, so a name that is merely too long
    // reaches the length check and gets that reason.
    if (platform::CleanName(name, std::numeric_limits<std::size_t>::max()) != name)
        return "the name must be UTF-8 text without control characters";
    if (name.empty()) return "the name is empty";
    if (platform::CountCharacters(name) > platform::kMaxNameCharacters)
        return "the name is longer than " + std::to_string(platform::kMaxNameCharacters) + " characters";
    switch (platform::JudgeName(name, _filter.get())) {
    case platform::NameVerdict::Accepted:
        return std::nullopt;
    case platform::NameVerdict::Blank:
        return "the name shows nothing";
    case platform::NameVerdict::DirectionControls:
        return "the name must not hold text direction controls";
    case platform::NameVerdict::Offensive:
        // Leaves the switch for the final refusal, where a verdict without a case would also end
        // up, so it would be refused, not accepted.
        break;
    }
    return "This name is inappropriate. Please choose another";
}

}  // namespace blocks::server
