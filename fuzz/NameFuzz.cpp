// Any name a player types or a client sends, judged with the shipped word lists: folding and
// judging finish on every input without a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/PlayerName.h"
#include "platform/text/TextFold.h"
#include "platform/text/WordFilter.h"

namespace {

std::vector<std::string> Words(const char* file) {
    std::ifstream in(std::string(BLOCKS_ASSETS_DIR) + "/" + file);
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace blocks::platform;
    static const WordFilter filter(WordPattern(Words("BlackList.json")), WordPattern(Words("WhiteList.json")));
    if (!filter.Ok()) std::abort();
    std::string raw(reinterpret_cast<const char*>(bytes), size);
    MatchingForm(raw);
    std::string name = CleanName(raw);
    JudgeName(name, &filter);
    return 0;
}
