#pragma once
// Sets of the deal's distinct pieces (and of lines) as bits, the orders their subsets are
// tried in, and a small set of boards seen.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/FastDeal.h"

namespace blocks::puzzle::FastDeal {

namespace {

using PieceSet = std::uint32_t;  // bit i: distinct piece i of the deal

constexpr int kMaxDistinct = 31;
constexpr int kMaxPool = 64;

// Every set of `count` things as bits, fewer things first.
template <int count>
constexpr std::array<unsigned, (1U << count) - 1> SetsBySize() {
    std::array<unsigned, (1U << count) - 1> sets{};
    size_t next = 0;
    for (int size = 1; size <= count; ++size) {
        for (unsigned set = 1; set < (1U << count); ++set) {
            int members = 0;
            for (unsigned rest = set; rest != 0; rest &= rest - 1) ++members;
            if (members == size) sets[next++] = set;
        }
    }
    return sets;
}

// [s] bit t for every set t holding s, of `count` things (at most five).
template <int count>
constexpr std::array<std::uint32_t, size_t{1} << count> Supersets() {
    std::array<std::uint32_t, size_t{1} << count> supersets{};
    for (unsigned set = 0; set < supersets.size(); ++set) {
        for (unsigned other = 0; other < supersets.size(); ++other) supersets[set] |= (other & set) == set ? 1U << other : 0U;
    }
    return supersets;
}

int Lowest(PieceSet set) { return __builtin_ctz(set); }
bool Has(PieceSet set, int piece) { return ((set >> piece) & 1U) != 0; }

// A few boards other than the empty one, by open addressing; once a board finds no room it is
// taken as new.
class BoardSet {
public:
    // Whether the board is new.
    bool Add(Bits board) {
        size_t slot = static_cast<size_t>((board * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
        for (int probe = 0; probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
            if (_boards[slot] == board) return false;
            if (_boards[slot] == 0) {
                _boards[slot] = board;
                return true;
            }
        }
        return true;
    }

private:
    static constexpr int kSlotBits = 7;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static constexpr int kProbes = 8;
    std::array<Bits, kSlots> _boards{};
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
