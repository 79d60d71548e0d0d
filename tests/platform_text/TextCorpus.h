#pragma once
// Texts the two back-ends of the text rules must fold alike: the shipped word lists, the names
// the other tests use, and mixed texts built from the characters the fold treats specially.
#include <string>
#include <vector>

namespace blocks::text_corpus {

std::string Utf8(char32_t c);
std::vector<std::string> ReadWordList(const std::string& path);
// Every name of ShippedListNames.h and of the name tests.
std::vector<std::string> TestNames();

}  // namespace blocks::text_corpus
