/*
 * Tests the two halves of the word filter: WordPattern, which folds a list of words and joins them
 * into one regular expression, and WordFilter, which takes a forbidden and an allowed pattern and
 * decides whether a text is blocked. A forbidden match stretches over neighbouring letters, and it
 * is excused when that stretch holds an allowed word. The cases cover this rule, empty and broken
 * patterns, very long or malformed texts, and folding on both sides.
 */
#include "platform/text/WordFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace blocks::platform {
namespace {

TEST(WordPatternTest, JoinsWordsInOrderInsideTheTwoClasses) {
    EXPECT_EQ(WordPattern({"bad", "evil"}), "[^_ \n0-9-]*(bad|evil)[^ \n-_0-9]*");
    EXPECT_EQ(WordPattern({"bad"}), "[^_ \n0-9-]*(bad)[^ \n-_0-9]*");
    // Empty words must go, since an empty alternative in the group would match without a forbidden
    // word being there.
    EXPECT_EQ(WordPattern({"", "bad", ""}), "[^_ \n0-9-]*(bad)[^ \n-_0-9]*");
    // No words give an empty pattern, not an empty group; WordFilter takes the empty pattern as a
    // list that matches nothing.
    EXPECT_EQ(WordPattern({}), "");
    EXPECT_EQ(WordPattern({""}), "");
}

struct FilterCase {
    // A C string, so texts with a NUL inside cannot be cases here; they are tested with
    // std::string further down.
    const char* text;
    bool blocked;
};

class BadBadgeFilterTest : public testing::TestWithParam<FilterCase> {
protected:
    static const WordFilter& Filter() {
        // Each allowed word contains a forbidden one, at its start in "badge" and at its end in
        // "smugly", so both directions of the stretch are exercised.
        static WordFilter filter(WordPattern({"bad", "ugly"}), WordPattern({"badge", "smugly"}));
        return filter;
    }
};

TEST_P(BadBadgeFilterTest, Matches) {
    // A filter that did not compile blocks nothing, which would let the cases expecting false pass
    // for the wrong reason.
    ASSERT_TRUE(Filter().Ok()) << Filter().Error();
    EXPECT_EQ(Filter().IsBlocked(GetParam().text), GetParam().blocked) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBadgeFilterTest,
                         testing::Values(FilterCase{"", false}, FilterCase{"bad", true}, FilterCase{"mybad", true},
                                         FilterCase{"bad1", true}, FilterCase{"badge", false},
                                         FilterCase{"badges", false}, FilterCase{"good player", false},
                                         // texts are compared in their folded case
                                         FilterCase{"BAD", true}, FilterCase{"BADGE", false},
                                         // a digit, underscore or space ends the match, so badge is not reached
                                         FilterCase{"bad_ge", true}, FilterCase{"bad ge", true},
                                         FilterCase{"bad9ge", true},
                                         // any later forbidden match that holds no allowed word blocks
                                         FilterCase{"badge bad", true}, FilterCase{"badge_ugly", true},
                                         FilterCase{"smugly", false}, FilterCase{"so ugly", true},
                                         // the leading class stretches over symbols and letters
                                         FilterCase{"#$%bad", true}, FilterCase{"x-badge", false}));

TEST(WordFilterTest, EmptyListsNeverBlock) {
    WordFilter noWords("", "");
    EXPECT_TRUE(noWords.Ok());
    EXPECT_FALSE(noWords.IsBlocked("anything at all"));
    WordFilter onlyAllowed("", WordPattern({"badge"}));
    EXPECT_FALSE(onlyAllowed.IsBlocked("name"));
    // With no allowed words nothing is excused, so "badge" is blocked for the "bad" in it.
    WordFilter noAllowed(WordPattern({"bad"}), "");
    EXPECT_TRUE(noAllowed.IsBlocked("badge"));
}

TEST(WordFilterTest, PatternThatDoesNotCompileBlocksNothingAndSaysWhy) {
    // Words enter the pattern unescaped, so the parenthesis in "bad(" opens a group that is not
    // closed and the expression is invalid.
    WordFilter broken(WordPattern({"bad("}), WordPattern({"badge"}));
    EXPECT_FALSE(broken.Ok());
    EXPECT_FALSE(broken.Error().empty());
    EXPECT_FALSE(broken.IsBlocked("bad("));
}

TEST(WordFilterTest, HostileTextsAreCheckedWithoutFailing) {
    WordFilter filter(WordPattern({"bad"}), WordPattern({"badge"}));
    // The leading class can run over all 10,000 letters before finding that no forbidden word
    // follows, which is heavy work for a backtracking matcher.
    std::string longAllowed(10'000, 'a');
    EXPECT_FALSE(filter.IsBlocked(longAllowed));
    EXPECT_TRUE(filter.IsBlocked(longAllowed + "bad"));
    // Each underscore ends a match, giving 2,000 excused matches to pass before the final "bad" is
    // reached.
    std::string manyBadges;
    for (int i = 0; i < 2'000; ++i) manyBadges += "badge_";
    EXPECT_FALSE(filter.IsBlocked(manyBadges));
    EXPECT_TRUE(filter.IsBlocked(manyBadges + "bad"));
    EXPECT_FALSE(filter.IsBlocked(std::string("\xff\xfe\xc0", 3)));
    EXPECT_TRUE(filter.IsBlocked(std::string("\xff" "bad\xc3", 5)));
    // The NUL must not end the text, or the word after it would go unseen.
    EXPECT_TRUE(filter.IsBlocked(std::string("a\0bad", 5)));
    EXPECT_FALSE(filter.IsBlocked("\x01\x02\x7f"));
}

// The lists are folded like the texts, so a word listed with capitals or accents is found in
// every spelling, and so is an allowed word around it.
TEST(WordFilterTest, ListedWordsMatchInTheSameFoldedForm) {
    WordFilter filter(WordPattern({"\u00C9VIL"}), WordPattern({"Devil\u00EDsh"}));
    ASSERT_TRUE(filter.Ok()) << filter.Error();
    for (const char* text : {"evil", "EVIL", "\u00E9vil", "e\u0301vil", "\u00C9VIL", "\uFF45\uFF56\uFF49\uFF4C", "ev\u0130l"})
        EXPECT_TRUE(filter.IsBlocked(text)) << text;
    // "evi" lacks a letter, and the space in "e vil" is kept by folding, so neither contains the
    // word.
    for (const char* text : {"devilish", "DEVIL\u00CDSH", "evi", "e vil"}) EXPECT_FALSE(filter.IsBlocked(text)) << text;
    EXPECT_EQ(WordPattern({"\u200B", "BAD"}), "[^_ \n0-9-]*(bad)[^ \n-_0-9]*") << "a word folded to nothing is skipped";
}

TEST(WordFilterTest, NonAsciiLettersExtendAMatchOnBothSides) {
    // The allowed word needs its last letter after "bad". In "ébad" the letter stands in front, so
    // the match stretches over it but nothing excuses it.
    WordFilter filter(WordPattern({"bad"}), WordPattern({"badé"}));
    EXPECT_FALSE(filter.IsBlocked("badé"));
    EXPECT_TRUE(filter.IsBlocked("ébad"));
}

}  // namespace
}  // namespace blocks::platform
