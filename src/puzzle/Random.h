#pragma once
// The one process-wide pseudo-random generator of the game, and the shuffle that uses it.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace blocks::puzzle {

namespace Random {

// Created on first use with a random seed unless Seed ran before.
std::mt19937_64& Generator();
// Restarts the generator from a fixed seed, so a run can be repeated.
void Seed(std::uint64_t seed);
// Uniform in minimum .. maximum, both inclusive.
int Between(int minimum, int maximum);

}  // namespace Random

namespace ListExtension {

// For n from the count down to 2: pick k uniformly in 0 .. n - 1, swap elements k and n - 1.
template <typename T>
void Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
        int k = Random::Between(0, n - 1);
        using std::swap;
        swap(list[k], list[n - 1]);
    }
}

}  // namespace ListExtension

}  // namespace blocks::puzzle
