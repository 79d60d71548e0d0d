/*
 * Pins the UTF-8 name helpers to literal inputs and expected outputs. CleanName runs over a table
 * of raw and clean pairs plus a test of its length limit; the remaining tests cover lower-casing
 * and finding character boundaries. CleanName drops malformed bytes, while LowerCase keeps them
 * and CountCharacters counts them.
 */
#include "platform/text/PlayerName.h"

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

// A hex escape takes in every hex digit that follows, so literals are split, as in "\x7f" "e", to
// keep the next letter out of it. The text with a zero byte needs its length of 3, or the string
// would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanNameTest,
    testing::Values(CleanCase{"", ""}, CleanCase{"  Ann Lee ", "  Ann Lee "}, CleanCase{"ÄÖü 名前 🙂", "ÄÖü 名前 🙂"},
                    CleanCase{std::string(10'000, 'x'), std::string(20, 'x')},
                    CleanCase{"ééééééééééééééééééééééé", "éééééééééééééééééééé"},
                    CleanCase{"a\nb\tc\rd\x7f" "e", "abcde"}, CleanCase{std::string("a\0b", 3), "ab"},
                    CleanCase{"a\xc2\x85" "b\xe2\x80\xa8" "c", "abc"},
                    // invalid sequences: stray continuation, overlong, surrogate, truncated, beyond U+10FFFF
                    CleanCase{"a\x80" "b\xc0\xaf" "c\xed\xa0\x80" "d\xe2\x82", "abcd"},
                    CleanCase{"\xf4\x90\x80\x80" "z\xff", "z"}));

TEST(CleanNameTest, LimitCountsCharactersNotBytes) {
    std::string twentyOne;
    for (int i = 0; i < 21; ++i) twentyOne += "🙂";
    auto clean = CleanName(twentyOne);
    EXPECT_EQ(CountCharacters(clean), 20u);
    // Each emoji takes four bytes, so 20 characters make 80.
    EXPECT_EQ(clean.size(), 80u);
    EXPECT_EQ(CleanName("abcdef", 3), "abc");
}

TEST(LowerCaseTest, LowersCapitalsOfTheCommonScriptsOnly) {
    EXPECT_EQ(LowerCase("BaD Name_9"), "bad name_9");
    // × lies among the capitals À to Þ but has no lower case: adding 32 across that whole range
    // would turn it into ÷.
    EXPECT_EQ(LowerCase("ÀÉÖØÞ×ß"), "àéöøþ×ß");
    // Ā is an even code point and Ĺ an odd one, so parity alone can't tell capitals here, and Ÿ
    // lowers to ÿ, outside their block.
    EXPECT_EQ(LowerCase("ĀĹŁŊŸŽ"), "āĺłŋÿž");
    EXPECT_EQ(LowerCase("ΑΣΩ ПРИВЕТ ЁЂ"), "ασω привет ёђ");
    EXPECT_EQ(LowerCase("名前🙂"), "名前🙂");
    EXPECT_EQ(LowerCase(std::string("A\xff" "B", 3)), std::string("a\xff" "b", 3));
}

TEST(Utf8Test, CharactersAreWholeCodePoints) {
    EXPECT_EQ(CountCharacters("aé名🙂"), 4u);
    EXPECT_EQ(CountCharacters(std::string("\xff\xfe", 2)), 2u);
    // Empty text gives 0, the same as text of one character.
    EXPECT_EQ(LastCharacterStart(""), 0u);
    EXPECT_EQ(LastCharacterStart("ab"), 1u);
    // The result is a byte offset: the emoji fills bytes 1 to 4, so its start is 1.
    EXPECT_EQ(LastCharacterStart("a🙂"), 1u);
    EXPECT_EQ(LastCharacterStart("aé"), 1u);
    EXPECT_EQ(FirstCharacters("aé名🙂x", 4), "aé名🙂");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

}  // namespace
}  // namespace blocks::platform
