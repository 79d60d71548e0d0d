#pragma once
// The answers found so far, per pair and third, kept once for the three pairs of a triple.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>

#include "puzzle/deal/TripleWays.h"

namespace blocks::puzzle::FastDeal {

namespace {

class TripleAnswers : public TripleWays {
protected:
    explicit TripleAnswers(const SearchStart& start) : TripleWays(start) {
        std::fill_n(_known.begin(), _count * _count, 0U);
        std::fill_n(_feasible.begin(), _count * _count, 0U);
    }

    // Answers are symmetric, so a pair is kept once, with the lower piece first.
    int Slot(int x, int y) const { return x <= y ? x * _count + y : y * _count + x; }

    // Thirds that keep the triple to at most one single cell.
    PieceSet Candidates(int x, int y) const {
        const PieceSet pair = (1U << x) | (1U << y);
        if (x != y ? (pair & _singles) == pair : Has(_singles, x)) return 0;
        return (pair & _singles) != 0 ? _all & ~_singles : _all;
    }

    void Mark(int x, int y, int z, bool feasible) {
        const PieceSet yes = feasible ? ~0U : 0U;
        const auto set = [&](int a, int b, int c) {
            _known[Slot(a, b)] |= 1U << c;
            _feasible[Slot(a, b)] |= (1U << c) & yes;
        };
        set(x, y, z), set(x, z, y), set(y, z, x);
    }

    void MarkAll(int x, int y, PieceSet thirds) {
        for (; thirds != 0; thirds &= thirds - 1) Mark(x, y, Lowest(thirds), true);
    }

    // [Slot(x, y)], bit z: the triple's answer is known / is yes.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _known;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _feasible;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
