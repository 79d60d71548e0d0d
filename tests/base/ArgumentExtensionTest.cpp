/*
 * Checks how loosely typed arguments are packed and read back. MakeArguments turns each value into
 * an element that std::any_cast can open, and Value reads one by index, falling back to the
 * caller's default only when the index or the whole array is missing. An element that is there but
 * none reads as an empty optional or a null pointer, while a plain type refuses it with
 * InvalidCastError.
 */
#include "base/ArgumentExtension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace blocks::base {
namespace {

struct GameArgument {
    std::string modeId;
};

TEST(ArgumentExtensionTest, MakeArgumentsTurnsNullIntoNoneAndCStringsIntoStrings) {
    Arguments args = MakeArguments(nullptr, 5, "x");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_FALSE(args[0].has_value());
    EXPECT_EQ(std::any_cast<int>(args[1]), 5);
    EXPECT_EQ(std::any_cast<std::string>(args[2]), "x");
    EXPECT_EQ(MakeArguments(args).size(), 3u) << "an argument array passes through as itself";
}

struct IntCase {
    const char* name;
    Arguments args;
    std::size_t index;
    int expected;
};

TEST(ArgumentExtensionTest, IntegerReadsFollowTheDefaultRules) {
    // The default of -1 matches none of the packed numbers, so it cannot pass for an element:
    // index 1 of a one-element array gives -1, index 1 behind a none gives 5.
    const IntCase cases[] = {
        {"past the end", MakeArguments("x"), 1, -1},
        {"after a none element", MakeArguments(nullptr, 5), 1, 5},
        {"empty array", {}, 0, -1},
        {"in range", MakeArguments(3, 4), 0, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(Value<int>(c.args, c.index, -1), c.expected) << c.name;
    EXPECT_EQ(Value<int>(nullptr, 0, -1), -1) << "absent array";
}

TEST(ArgumentExtensionTest, NoneElementIsNoneNotTheDefault) {
    Arguments args = MakeArguments(1, 2, nullptr);
    // The default is a filled optional, so an empty result can only come from the none element.
    auto read = Value<std::optional<GameArgument>>(args, 2, GameArgument{"classic"});
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(Value<const GameArgument*>(args, 2, nullptr), nullptr);
}

TEST(ArgumentExtensionTest, OptionalReadsTheBareValue) {
    Arguments args = MakeArguments(GameArgument{"border"});
    auto read = Value<std::optional<GameArgument>>(args, 0, std::nullopt);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->modeId, "border");
}

TEST(ArgumentExtensionTest, WrongTypeOrNoneForAPlainValueIsAnInvalidCast) {
    Arguments args = MakeArguments("x", nullptr);
    EXPECT_THROW(Value<int>(args, 0, 0), InvalidCastError);
    EXPECT_THROW(Value<int>(args, 1, 0), InvalidCastError);
    try {
        Value<int>(args, 0, 0);
    } catch (const InvalidCastError& error) {
        std::string message = error.what();
        // Standard libraries spell the full type name of std::string differently, so only the two
        // ends of the message are compared.
        EXPECT_TRUE(message.starts_with("Argument 0 is std::")) << message;
        EXPECT_TRUE(message.ends_with(", not int")) << message;
    }
}

}  // namespace
}  // namespace blocks::base
