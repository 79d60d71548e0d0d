#pragma once
// Writes the table back-end's data (../UnicodeTable.h) from ICU, as the C++ source that is
// committed as src/platform/text/UnicodeTable.cpp.
#include <string>

namespace blocks::platform::unicode_table {

std::string UnicodeTableSource();

}  // namespace blocks::platform::unicode_table
