/*
 * Pins down how a raw name is cleaned, how a name is judged, and how UTF-8 text is counted and cut
 * by whole characters. The steps are tested apart: CleanName drops bytes and characters and
 * applies the length limit, while JudgeName returns a verdict and is run here on a two-word
 * filter, so these results do not hang on the shipped lists.
 */
#include "platform/text/PlayerName.h"
#include "platform/text/WordFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace blocks::platform {
namespace {

struct CleanCase {
    std::string raw;
    std::string clean;
};

class CleanNameTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanNameTest, KeepsValidPrintableTextUpToTheLimit) {
    EXPECT_EQ(CleanName(GetParam().raw), GetParam().clean);
}

// Unwanted characters are removed, not replaced, and outer spaces stay. The literals are split
// after some hex escapes because a following letter such as b or e would be read as another hex
// digit. The text with a NUL is given its length, or it would end after the first letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanNameTest,
    testing::Values(CleanCase{"", ""}, CleanCase{"  Ann Lee ", "  Ann Lee "}, CleanCase{"ÄÖü 名前 🙂", "ÄÖü 名前 🙂"},
                    CleanCase{std::string(10'000, 'x'), std::string(20, 'x')},
                    CleanCase{"ééééééééééééééééééééééé", "éééééééééééééééééééé"},
                    CleanCase{"a\nb\tc\rd\x7f" "e", "abcde"}, CleanCase{std::string("a\0b", 3), "ab"},
                    CleanCase{"a\xc2\x85" "b\xe2\x80\xa8" "c", "abc"},
                    // invalid sequences: stray continuation, overlong, surrogate, truncated, beyond U+10FFFF
                    CleanCase{"a\x80" "b\xc0\xaf" "c\xed\xa0\x80" "d\xe2\x82", "abcd"},
                    CleanCase{"\xf4\x90\x80\x80" "z\xff", "z"},
                    // bytes F5 to FF never start a sequence
                    CleanCase{"\xf5\x80\x80" "a\xf8\x88\x80\x80" "b\xff\xbf\xbf", "ab"}));

TEST(CleanNameTest, LimitCountsCharactersNotBytes) {
    std::string twentyOne;
    for (int i = 0; i < 21; ++i) twentyOne += "🙂";
    auto clean = CleanName(twentyOne);
    EXPECT_EQ(CountCharacters(clean), 20u);
    // 21 emoji of 4 bytes make 84 bytes; the 20 that are kept make 80.
    EXPECT_EQ(clean.size(), 80u);
    EXPECT_EQ(CleanName("abcdef", 3), "abc");
}

struct VerdictCase {
    std::string name;
    NameVerdict verdict;
};

class JudgeNameTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(JudgeNameTest, SaysWhatIsWrong) {
    static const WordFilter filter(WordPattern({"bad"}), WordPattern({"badge"}));
    EXPECT_EQ(JudgeName(GetParam().name, &filter), GetParam().verdict) << GetParam().name;
}

// "Badge" passes because the allowed word covers the forbidden one inside it. "Ann" with two
// isolate controls is refused although its letters are harmless.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeNameTest,
    testing::Values(VerdictCase{"Ann", NameVerdict::Accepted}, VerdictCase{"Badge", NameVerdict::Accepted},
                    VerdictCase{"\u05E9\u05E8\u05D4 7", NameVerdict::Accepted},
                    VerdictCase{"", NameVerdict::Blank}, VerdictCase{" \u200B\u00AD\u3164", NameVerdict::Blank},
                    VerdictCase{"b\u200Bad", NameVerdict::Offensive}, VerdictCase{"\u0431ad", NameVerdict::Offensive},
                    VerdictCase{"\u202Edab", NameVerdict::DirectionControls},
                    VerdictCase{"Ann\u2066\u2069", NameVerdict::DirectionControls}));

TEST(JudgeNameTest, WithoutAFilterOnlyTheFormCounts) {
    // A null filter skips the word check alone; a name that shows nothing is still Blank.
    EXPECT_EQ(JudgeName("bad", nullptr), NameVerdict::Accepted);
    EXPECT_EQ(JudgeName("\u200B", nullptr), NameVerdict::Blank);
}

TEST(Utf8Test, CharactersAreWholeCodePoints) {
    EXPECT_EQ(CountCharacters("aé名🙂"), 4u);
    // Each byte that belongs to no valid sequence counts as one character, so broken text still
    // has a definite length.
    EXPECT_EQ(CountCharacters(std::string("\xff\xfe", 2)), 2u);
    EXPECT_EQ(CountCharacters("\xf5\x80\x80"), 3u);
    // Empty text gives 0, the same answer as a text of one character.
    EXPECT_EQ(LastCharacterStart(""), 0u);
    EXPECT_EQ(LastCharacterStart("ab"), 1u);
    EXPECT_EQ(LastCharacterStart("a🙂"), 1u);
    EXPECT_EQ(LastCharacterStart("aé"), 1u);
    EXPECT_EQ(FirstCharacters("aé名🙂x", 4), "aé名🙂");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

}  // namespace
}  // namespace blocks::platform
