/*
 * Checks which player names are accepted or refused under the shipped word lists. The name tables
 * come from a shared header, and each table is bound to either the refused or the accepted suite,
 * so a new name in a table becomes a test by itself. All tests read one set of rules.
 */
#include "server/NameRules.h"

#include <gtest/gtest.h>

#include "../platform_text/ShippedListNames.h"

namespace blocks::server {
namespace {

// The service with the word lists the game ships.
const NameRules& ShippedRules() {
    // Built on the first call and then reused, so the lists are loaded once per process.
    static const NameRules rules = NameRules::FromWordLists(BLOCKS_ASSETS_DIR "/BlackList.json",
                                                            BLOCKS_ASSETS_DIR "/WhiteList.json");
    return rules;
}

class RefusedNameRulesTest : public ::testing::TestWithParam<name_cases::NameCase> {};
class AcceptedNameRulesTest : public ::testing::TestWithParam<name_cases::NameCase> {};

TEST_P(RefusedNameRulesTest, SaysWhy) {
    auto refusal = ShippedRules().Refusal(GetParam().name);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_FALSE(refusal->empty());
}

TEST_P(AcceptedNameRulesTest, MayBeStored) { EXPECT_EQ(ShippedRules().Refusal(GetParam().name), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(Disguised, RefusedNameRulesTest, ::testing::ValuesIn(name_cases::kDisguisedWords),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(Invisible, RefusedNameRulesTest, ::testing::ValuesIn(name_cases::kInvisibleNames),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(AllowedLonger, AcceptedNameRulesTest, ::testing::ValuesIn(name_cases::kAllowedLongerWords),
                         name_cases::CaseName);
INSTANTIATE_TEST_SUITE_P(Ordinary, AcceptedNameRulesTest, ::testing::ValuesIn(name_cases::kOrdinaryNames),
                         name_cases::CaseName);

TEST(NameRulesTest, ListedWordsAreRefusedWithTheGamesMessage) {
    // Neither capitals nor a prefix joined by an underscore may hide a listed word. An accepted
    // name gives an empty optional, which never equals the message.
    for (const char* name : {"shit", "SHIT", "my_shit"})
        EXPECT_EQ(ShippedRules().Refusal(name), "This name is inappropriate. Please choose another") << name;
}

}  // namespace
}  // namespace blocks::server
