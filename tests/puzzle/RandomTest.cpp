#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "puzzle/Random.h"

namespace blocks::puzzle {
namespace {

// Seeds from the command line and saved runs must keep giving the same games: the engine has
// to draw what the standard library's 64-bit Mersenne Twister draws, past several renewals of
// its words, and the distributions built on it must agree too.
TEST(RandomTest, EngineDrawsWhatTheStandardMersenneTwisterDraws) {
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489}, std::uint64_t{20261224},
                                     ~std::uint64_t{0}}) {
        SCOPED_TRACE(seed);
        std::mt19937_64 standard(seed);
        Random::Engine engine(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(standard(), engine()) << "draw " << i;
        std::uniform_int_distribution<int> pick(0, 30);
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(pick(standard), pick(engine)) << "pick " << i;
            ASSERT_EQ(spread(standard), spread(engine)) << "spread " << i;
        }
    }
}

// A seed deals the same game wherever it runs: in a browser (whose C++ library draws
// std::uniform_int_distribution by another algorithm) as on the score service that replays it.
// These are the draws GCC's library makes from this seed, over ranges the dealer uses and the
// extremes.
TEST(RandomTest, BetweenDrawsTheSameNumbersOnEveryPlatform) {
    struct Range {
        int minimum, maximum;
        std::vector<int> draws;
    };
    const std::vector<Range> ranges{
        {0, 6, {4, 3, 3, 3, 0, 6, 0, 6}},
        {0, 1, {1, 1, 0, 1, 1, 1, 0, 0}},
        {5, 17, {11, 16, 8, 8, 15, 15, 15, 17}},
        {-3, 3, {0, -3, -1, -3, -3, 0, -2, 0}},
        {0, 2147483647, {749288500, 882420872, 1331852288, 100695311, 1242386001, 589376277, 2133834871, 1455056024}},
        {-2147483647 - 1, 2147483647,
         {-1745241077, -629375094, 1105588699, 1357144458, -1909733816, -433636946, 2117384805, 1725711403}},
    };
    Random::Engine engine(20261224);
    for (const Range& range : ranges) {
        std::vector<int> drawn;
        for (std::size_t i = 0; i < range.draws.size(); ++i) drawn.push_back(Random::Between(engine, range.minimum, range.maximum));
        EXPECT_EQ(drawn, range.draws) << range.minimum << " .. " << range.maximum;
    }
}

TEST(RandomTest, SeedRestartsTheSameShuffles) {
    const auto shuffled = [] {
        std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        ListExtension::Shuffle(list);
        return list;
    };
    Random::Seed(42);
    const std::vector<int> first = shuffled();
    Random::Seed(42);
    EXPECT_EQ(first, shuffled());

    std::mt19937_64 standard(42);
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int n = 10; n > 1; --n) std::swap(expected[static_cast<size_t>(std::uniform_int_distribution<int>(0, n - 1)(standard))], expected[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(expected, first);
}

}  // namespace
}  // namespace blocks::puzzle
