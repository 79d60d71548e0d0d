#pragma once
// The modes the home screen offers, in the order it lists them.
#include <array>
#include <string_view>

namespace blocks::screens {

struct ModeEntry {
    std::string_view id;
    std::string_view title;
};

inline constexpr std::array<ModeEntry, 4> kModes{{
    {"classic", "Classic"},
    {"border", "Border"},
    {"limit", "Time Limit"},
    {"faster", "Faster"},
}};

}  // namespace blocks::screens
