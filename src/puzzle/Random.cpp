/*
 * Reseeds the process-wide generator; engines owned by games keep their state.
 */
#include "puzzle/Random.h"

namespace blocks::puzzle::Random {

void Seed(std::uint64_t seed) { ProcessGenerator().seed(seed); }

}  // namespace blocks::puzzle::Random
