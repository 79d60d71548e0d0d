/*
 * Checks the conversion between records and JSON text. `To` starts from a default record,
 * overwrites the members found in the text and runs `AfterDecode`; `ToJson` runs `BeforeEncode`
 * and writes the listed members. Text that cannot be read ends in a `JsonError` that says where
 * the trouble lies.
 */
#include "data/json/Json.h"

#include <gtest/gtest.h>

namespace {

enum class Colour { Red, Green };

struct Inner {
    int count = 3;
    BLOCKS_JSON_FIELDS(count)
};

// The defaults are mostly not zero, so a member missing from the text can be told from one that
// was zeroed. `encodes` and `decodes` are left out of the field list and thus never reach the
// text.
struct Sample {
    int score = 7;
    std::string name = "default";
    Colour colour = Colour::Green;
    std::vector<int> values;
    std::optional<std::vector<bool>> flags;
    Inner inner;
    int encodes = 0;
    int decodes = 0;
    void BeforeEncode() { ++encodes; }
    void AfterDecode() { ++decodes; }
    BLOCKS_JSON_FIELDS(score, name, colour, values, flags, inner)
};

}  // namespace

BLOCKS_JSON_ENUM(Colour, Red, Green)

using blocks::json::JsonError;
using blocks::json::To;
using blocks::json::ToJson;

TEST(Json, WritesCompactMembersWithEnumNamesAndNullForAbsent) {
    Sample sample;
    sample.colour = Colour::Red;
    // Members come out in alphabetical order, not in order of declaration. An absent optional is
    // written as null, an empty vector as `[]`.
    EXPECT_EQ(ToJson(sample),
              R"({"colour":"Red","flags":null,"inner":{"count":3},"name":"default","score":7,"values":[]})");
    EXPECT_EQ(sample.encodes, 1);
}

TEST(Json, ReadStartsFromDefaultsIgnoresUnknownAndRunsHook) {
    auto sample = To<Sample>(R"({"score":12,"unknown":[1,2],"flags":[true,false],"colour":"Red"})");
    EXPECT_EQ(sample.score, 12);
    EXPECT_EQ(sample.name, "default");
    EXPECT_EQ(sample.colour, Colour::Red);
    ASSERT_TRUE(sample.flags.has_value());
    EXPECT_EQ(*sample.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(sample.inner.count, 3);
    EXPECT_EQ(sample.decodes, 1);
}

TEST(Json, RejectsHostileText) {
    struct Case {
        const char* text;
        const char* messagePart;
    };
    // The path starts at `$` and counts elements from zero, so the bad second element of `values`
    // is reported as `$.values[1]`.
    const Case cases[] = {
        {R"({"score":4294967296})", "$.score: number out of range"},
        {R"({"score":1.5})", "$.score: expected an integer"},
        {R"({"score":"7"})", "$.score: expected an integer"},
        {R"({"colour":"Blue"})", "$.colour: unknown member"},
        {R"({"values":[1,"x"]})", "$.values[1]"},
        {R"({"inner":{"count":true}})", "$.inner.count"},
        {R"([1,2])", "expected an object"},
        {R"({"score":)", "malformed JSON"},
        {"", "malformed JSON"},
    };
    for (const auto& testCase : cases) {
        try {
            To<Sample>(testCase.text);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << testCase.text;
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(testCase.messagePart), std::string::npos)
                << testCase.text << " -> " << error.what();
        }
    }
}

TEST(Json, CapsSizeAndNesting) {
    std::string deep(100000, '[');
    EXPECT_THROW(blocks::json::ParseUntrusted(deep), JsonError);
    // Well-formed JSON of 2,097,152 letters and two quotes, so its size is the only ground for
    // refusing it.
    std::string big = "\"" + std::string(2 << 20, 'a') + "\"";
    EXPECT_THROW(blocks::json::ParseUntrusted(big), JsonError);
    EXPECT_NO_THROW(blocks::json::ParseUntrusted("[[[[1]]]]"));
}

TEST(Json, InvalidUtf8IsReplacedNotFatal) {
    Sample sample;
    // The byte 0xFF never occurs in UTF-8. It is written as U+FFFD, whose three bytes are EF BF
    // BD.
    sample.name = "bad\xff";
    auto text = ToJson(sample);
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos);
}
