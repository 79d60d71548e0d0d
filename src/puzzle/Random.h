#pragma once
// The one process-wide pseudo-random generator of the game, and the shuffle that uses it.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace blocks::puzzle {

namespace Random {

// Created on first use with a random seed unless Seed ran before.
inline std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}
// Restarts the generator from a fixed seed, so a run can be repeated.
void Seed(std::uint64_t seed);
// Uniform in minimum .. maximum, both inclusive, drawn from `generator`.
inline int Between(std::mt19937_64& generator, int minimum, int maximum) {
    return std::uniform_int_distribution<int>(minimum, maximum)(generator);
}
inline int Between(int minimum, int maximum) { return Between(Generator(), minimum, maximum); }

}  // namespace Random

namespace ListExtension {

// For n from the count down to 2: pick k uniformly in 0 .. n - 1, swap elements k and n - 1.
// The first `count` entries of anything indexable (the dealer shuffles arrays on the stack).
// The generator is looked up once: the dealer's shuffles draw 45 times a deal.
template <typename List>
void Shuffle(List& list, int count) {
    std::mt19937_64& generator = Random::Generator();
    for (int n = count; n > 1; --n) {
        int k = Random::Between(generator, 0, n - 1);
        using std::swap;
        swap(list[k], list[n - 1]);
    }
}

template <typename T>
void Shuffle(std::vector<T>& list) {
    Shuffle(list, static_cast<int>(list.size()));
}

}  // namespace ListExtension

}  // namespace blocks::puzzle
