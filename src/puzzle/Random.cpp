#include "puzzle/Random.h"

namespace blocks::puzzle::Random {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void Seed(std::uint64_t seed) { Generator().seed(seed); }

int Between(int minimum, int maximum) {
    return std::uniform_int_distribution<int>(minimum, maximum)(Generator());
}

}  // namespace blocks::puzzle::Random
