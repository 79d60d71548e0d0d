#pragma once
// The game's font: the first of the set-up's rounded fonts that is present, DejaVu otherwise;
// and the installed fonts that draw the scripts it lacks.
#include <string>
#include <vector>

namespace blocks::platform {

// Path of the font file to use, or empty when none is installed.
std::string FindGameFont();
// Fonts to draw a text in when the game's font lacks some of its characters (Cyrillic, Greek,
// CJK...), in the order they are tried; the game's font is not among them.
std::vector<std::string> FindFallbackFonts();

}  // namespace blocks::platform
