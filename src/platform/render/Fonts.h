#pragma once
// The game's font: the first of the set-up's rounded fonts that is present, DejaVu otherwise.
#include <string>

namespace blocks::platform {

// Path of the font file to use, or empty when none is installed.
std::string FindGameFont();

}  // namespace blocks::platform
