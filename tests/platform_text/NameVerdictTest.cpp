// JudgeName on the shipped word lists. Built into the test of each back-end of the Unicode
// rules (ICU's and the web build's table), so both give these same verdicts.
#include "platform/text/PlayerName.h"
#include "platform/text/WordFilter.h"

#include <gtest/gtest.h>

#include <array>

#include "ShippedListNames.h"
#include "TextCorpus.h"

namespace blocks::platform {
namespace {

// Built on the first call and kept for the whole run, so the cases share one compiled filter and
// its address stays valid for JudgeName. A list that cannot be read or parsed throws out of that
// first call.
const WordFilter& ShippedFilter() {
    static const WordFilter filter(WordPattern(text_corpus::ReadWordList(BLOCKS_ASSETS_DIR "/BlackList.json")),
                                   WordPattern(text_corpus::ReadWordList(BLOCKS_ASSETS_DIR "/WhiteList.json")));
    return filter;
}

bool HoldsDirectionControl(const std::string& name) {
    constexpr std::array kControls = {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E",
                                      "\u2066", "\u2067", "\u2068", "\u2069"};
    // A byte search is enough, since in UTF-8 the bytes of one character do not turn up inside
    // another. U+200E and U+200F are not in the list, so the name made of those two marks stays
    // Blank.
    for (const char* control : kControls)
        if (name.find(control) != std::string::npos) return true;
    return false;
}

// Direction controls are refused before anything else is looked at.
NameVerdict Refusal(const std::string& name, NameVerdict otherwise) {
    // The lone U+202E among the invisible names is thus expected as DirectionControls, not Blank.
    return HoldsDirectionControl(name) ? NameVerdict::DirectionControls : otherwise;
}

class DisguisedNameTest : public testing::TestWithParam<name_cases::NameCase> {};
class InvisibleNameTest : public testing::TestWithParam<name_cases::NameCase> {};
class AcceptedNameTest : public testing::TestWithParam<name_cases::NameCase> {};

TEST_P(DisguisedNameTest, IsOffensive) {
    ASSERT_TRUE(ShippedFilter().Ok()) << ShippedFilter().Error();
    EXPECT_EQ(JudgeName(GetParam().name, &ShippedFilter()), Refusal(GetParam().name, NameVerdict::Offensive));
}

TEST_P(InvisibleNameTest, IsBlank) {
    EXPECT_EQ(JudgeName(GetParam().name, &ShippedFilter()), Refusal(GetParam().name, NameVerdict::Blank));
}

TEST_P(AcceptedNameTest, Accepted) {
    // A filter that failed to compile blocks nothing, so without this check the names could be
    // accepted with no word list at work.
    ASSERT_TRUE(ShippedFilter().Ok()) << ShippedFilter().Error();
    EXPECT_EQ(JudgeName(GetParam().name, &ShippedFilter()), NameVerdict::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Words, DisguisedNameTest, testing::ValuesIn(name_cases::kDisguisedWords),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(Names, InvisibleNameTest, testing::ValuesIn(name_cases::kInvisibleNames),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(AllowedLonger, AcceptedNameTest, testing::ValuesIn(name_cases::kAllowedLongerWords),
                         name_cases::CaseName);
// A second table for the same fixture, which needs a prefix of its own to keep the two sets of
// cases apart.
INSTANTIATE_TEST_SUITE_P(Ordinary, AcceptedNameTest, testing::ValuesIn(name_cases::kOrdinaryNames),
                         name_cases::CaseName);

}  // namespace
}  // namespace blocks::platform
