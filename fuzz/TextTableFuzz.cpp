// Any text folded by the web build's table back-end gives what ICU gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/IcuRules.h"
#include "platform/text/TableRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace blocks::platform;
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (table_rules::FoldText(text) != icu_rules::FoldText(text)) std::abort();
    return 0;
}
