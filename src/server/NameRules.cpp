#include "server/NameRules.h"

#include <cctype>

namespace blocks::server {
namespace {

// Code points of valid UTF-8 without control characters, or -1.
long CountPrintableCodePoints(std::string_view text) {
    long count = 0;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return -1;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return -1;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
        if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return -1;
        i += length;
        ++count;
    }
    return count;
}

}  // namespace

std::optional<std::string> NameRules::Refusal(std::string_view name) const {
    auto length = CountPrintableCodePoints(name);
    if (length < 0) return "the name must be UTF-8 text without control characters";
    if (length == 0) return "the name is empty";
    if (static_cast<size_t>(length) > kMaxCharacters)
        return "the name is longer than " + std::to_string(kMaxCharacters) + " characters";
    std::string lower(name);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (_offensive && _offensive(lower)) return "This name is inappropriate. Please choose another";
    return std::nullopt;
}

}  // namespace blocks::server
