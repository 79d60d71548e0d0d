#pragma once
// The Unicode rules of the text functions read from the generated table (UnicodeTable.h), without
// ICU: the same answers as IcuRules.h for every text.
#include <string>
#include <string_view>

namespace blocks::platform::table_rules {

std::string FoldText(std::string_view utf8);
bool IsDirectionControl(char32_t c);
bool IsVisible(char32_t c);

}  // namespace blocks::platform::table_rules
