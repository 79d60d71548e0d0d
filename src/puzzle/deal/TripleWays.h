#pragma once
// Whether one triple can be placed, by the ways a triple can: the three side by side, a first
// piece clearing by itself, the first two completing a line together, or a second clearing
// on the complete lines' cells.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/deal/StrandedPieces.h"

namespace blocks::puzzle::FastDeal {

namespace {

class TripleWays : public StrandedPieces {
protected:
    explicit TripleWays(const SearchStart& start) : StrandedPieces(start) {
        std::fill_n(_jointThirdsKnown.begin(), _count, 0U);  // the deal's pieces' entries only
    }

    [[gnu::always_inline]] bool Feasible(int x, int y, int z) {
        if (Corners(x) == 0 && Corners(y) == 0 && Corners(z) == 0) return false;
        // A row's piece that fits nowhere, even once the complete lines have cleared, can only
        // come after a clear, and a joint one is answered for the whole row at once.
        if (BaseCorners(x) == 0) {
            // The row asks y's freers for every third in turn, and each third's for y.
            if (Studied(x)) return FirstClearsFor(x, y, z, _all) || FirstClearsFor(x, z, y, 1U << y) || Has(JointRowThirds(x, y), z);
            return FirstClears(x, y, z) || Has(JointRowThirds(x, y), z) || SecondClearsAlone(x, y, z);
        }
        return Disjoint(x, y, z) || FirstClears(x, y, z) || FirstTwoClear(x, y, z) || SecondClearsAlone(x, y, z);
    }

    // Three placements that do not overlap once the complete lines have cleared, one of them
    // also off those lines (it goes first). The piece with the fewest places is placed first.
    bool Disjoint(int x, int y, int z) {
        if (BaseCorners(x) == 0 || BaseCorners(y) == 0 || BaseCorners(z) == 0) return false;
        if (BasePlacements(x) > BasePlacements(y)) std::swap(x, y);
        if (BasePlacements(y) > BasePlacements(z)) std::swap(y, z);
        if (BasePlacements(x) > BasePlacements(y)) std::swap(x, y);
        const Bits xFirsts = Corners(x);
        for (Bits corners = BaseCorners(x); corners != 0; corners &= corners - 1) {
            const int corner = Lowest(corners);
            const Bits board = Placed(_base, x, corner);
            if (!Fits(board, z)) continue;
            const Bits seconds = FreeCorners(board, Mask(y));
            if (((xFirsts >> corner) & 1U) != 0) {
                if (SecondBeside(board, y, seconds, z)) return true;
            } else if (SecondBeside(board, y, seconds & Corners(y), z) ||
                       SecondBeside(board, z, FreeCorners(board, Mask(z)) & Corners(z), y)) {
                return true;  // y or z goes first
            }
        }
        return false;
    }

    // Whether `other` fits beside one of these placements of `piece`.
    bool SecondBeside(Bits board, int piece, Bits corners, int other) const {
        for (; corners != 0; corners &= corners - 1) {
            if (Fits(Placed(board, piece, Lowest(corners)), other)) return true;
        }
        return false;
    }

    bool FirstClears(int x, int y, int z) {
        if (_noneClears) return false;
        const std::array<std::array<int, 3>, 3> splits{{{x, y, z}, {y, x, z}, {z, x, y}}};
        for (int i = 0; i < 3; ++i) {
            const auto [first, second, third] = splits[static_cast<size_t>(i)];
            if ((i == 1 && y == x) || (i == 2 && (z == x || z == y))) continue;
            if (FirstClearsWith(first, second, third)) return true;
        }
        return false;
    }


    // The three orders of (x, y, z) that differ, as first, second, third.
    static int DistinctOrders(int x, int y, int z, std::array<std::array<int, 3>, 6>& orders) {
        if (x == y && y == z) {
            orders[0] = {x, x, x};
            return 1;
        }
        if (x == y || y == z || x == z) {
            const int twice = x == y ? x : z;
            const int once = x == y ? z : y == z ? x : y;
            orders[0] = {twice, twice, once}, orders[1] = {twice, once, twice}, orders[2] = {once, twice, twice};
            return 3;
        }
        orders = {{{x, y, z}, {x, z, y}, {y, x, z}, {y, z, x}, {z, x, y}, {z, y, x}}};
        return 6;
    }

    bool FirstTwoClear(int x, int y, int z) {
        std::array<std::array<int, 3>, 6> orders;
        const int count = DistinctOrders(x, y, z, orders);
        for (int o = 0; o < count; ++o) {
            const auto [first, second, third] = orders[static_cast<size_t>(o)];
            if (FitsAfterJointClear(first, second, third)) return true;
        }
        return false;
    }

    // Whether `third` fits after `first` and `second` complete a line together, kept per pair:
    // one by one, the triples of a row keep asking for the same pairs. On rows and columns a
    // pair's few boards are kept, and each third is tried on them when first asked for: a
    // pair is asked for a few thirds only. A ring board's pairs seldom leave any board, and
    // every third is tried at once, as it is where a pair leaves many.
    bool FitsAfterJointClear(int first, int second, int third) {
        const size_t slot = JointSlot(first, second);
        if (!Has(_jointThirdsKnown[static_cast<size_t>(first)], second)) {
            _jointThirdsKnown[static_cast<size_t>(first)] |= 1U << second;
            if (_shape == Shape::QUAD) {
                _jointThirds[slot] = EveryJointThird(first, second);
                _jointThirdsAsked[slot] = _all;
            } else {
                KeepJointBoards(first, second);
            }
        }
        if (!Has(_jointThirdsAsked[slot], third)) TryJointBoards(slot, third);
        return Has(_jointThirds[slot], third);
    }
    PieceSet EveryJointThird(int first, int second) {
        PieceSet found = 0;
        ForEachJointBoard(first, second, [&](Bits board) {
            found |= FittingPieces(board, _all & ~found);
            return found == _all;
        });
        return found;
    }
    void KeepJointBoards(int first, int second) {
        const size_t slot = JointSlot(first, second);
        const int start = _jointBoardCount;
        PieceSet found = 0;
        bool many = false;
        ForEachJointBoard(first, second, [&](Bits board) {
            if (!many && _jointBoardCount > start && _jointBoards[static_cast<size_t>(_jointBoardCount - 1)] == board) return false;
            if (!many && (_jointBoardCount == kJointBoards || _jointBoardCount - start == kMostJointBoards)) {
                for (int b = start; b < _jointBoardCount; ++b) found |= FittingPieces(_jointBoards[static_cast<size_t>(b)], _all & ~found);
                _jointBoardCount = start;
                many = true;
            }
            if (!many) {
                _jointBoards[static_cast<size_t>(_jointBoardCount++)] = board;
                return false;
            }
            found |= FittingPieces(board, _all & ~found);
            return found == _all;
        });
        _jointBoardsStart[slot] = static_cast<std::uint16_t>(start);
        _jointBoardsCount[slot] = static_cast<std::uint16_t>(_jointBoardCount - start);
        _jointThirds[slot] = found;
        // Without boards, no third fits.
        _jointThirdsAsked[slot] = !many && _jointBoardCount > start ? 0U : _all;
    }
    void TryJointBoards(size_t slot, int third) {
        _jointThirdsAsked[slot] |= 1U << third;
        const int end = _jointBoardsStart[slot] + _jointBoardsCount[slot];
        for (int b = _jointBoardsStart[slot]; b < end; ++b) {
            if (Fits(_jointBoards[static_cast<size_t>(b)], third)) {
                _jointThirds[slot] |= 1U << third;
                return;
            }
        }
    }
    static constexpr int kJointBoards = 256;
    // A pair with more boards than this is on an open board, where most thirds fit after the
    // first few: trying every third at once stops there.
    static constexpr int kMostJointBoards = 8;


    // The first goes anywhere off the complete lines without clearing more; the second then
    // clears by itself on their cells, and the third fits after.
    bool SecondClearsAlone(int x, int y, int z) {
        if (_reserved == 0) return false;
        std::array<std::array<int, 3>, 6> orders;
        const int count = DistinctOrders(x, y, z, orders);
        for (int o = 0; o < count; ++o) {
            const auto [first, second, third] = orders[static_cast<size_t>(o)];
            const Bits plainFirsts = Corners(first) & ~Clearing(first);
            if (plainFirsts == 0) continue;
            for (Bits seconds = ClearingOnReserved(second); seconds != 0; seconds &= seconds - 1) {
                const Bits board = Placed(_base, second, Lowest(seconds));
                for (Bits firsts = FreeCorners(board, Mask(first)) & plainFirsts; firsts != 0; firsts &= firsts - 1) {
                    if (Fits(_clearer.Apply(Placed(board, first, Lowest(firsts))), third)) return true;
                }
            }
        }
        return false;
    }

private:
    // See FitsAfterJointClear: [JointSlot(first, second)] the thirds found to fit, and those
    // tried; the pair's boards in _jointBoards. Read once first's row in _jointThirdsKnown has
    // the second.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _jointThirds;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _jointThirdsAsked;
    std::array<std::uint16_t, kMaxDistinct * kMaxDistinct> _jointBoardsStart;
    std::array<std::uint16_t, kMaxDistinct * kMaxDistinct> _jointBoardsCount;
    std::array<Bits, kJointBoards> _jointBoards;
    int _jointBoardCount = 0;
    std::array<PieceSet, kMaxDistinct> _jointThirdsKnown;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
