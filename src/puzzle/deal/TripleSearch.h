#pragma once
// The triple search the dealer asks, the top of its layers: each layer is a class that
// extends the one before and calls only those below it, one file each, from the board up:
//   BoardLines        the board, its lines and the deal's pieces, questions without memory
//   PlacementTables   where each piece fits, and which places clear, kept per piece
//   ClearedBoards     the boards one piece's clear leaves, and pairs placed on them
//   FreeingSetSearch  the sets of lines whose clearing frees a piece that fits nowhere
//   JointLines        lines two pieces complete together, and the boards that leaves
//   LineRestCovers    where each piece covers what a first piece left of a line
//   FailureBudget     how many failures before every triple is answered at once
//   StrandedProof     no pair can make room for a piece, shown without walking the pairs
//   StrandedPieces    pieces that fit nowhere, and the tables that answer their rows
//   TripleWays        whether one triple can be placed
//   TripleAnswers     the answers kept per pair and third
//   AllTriples        every triple at once
//   TripleSearch      the scan's questions: which third, if any, for a pair
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include "puzzle/deal/AllTriples.h"

namespace blocks::puzzle::FastDeal {

namespace {

// Decides, for triples of one pool's pieces on one board, whether all three can be placed
// in some order with the clears in between. A triple can exactly when one of these holds:
//  - the three fit at once without overlapping (clears only ever empty cells, so any order works);
//  - the first piece clears something and the other two can then be placed (a pair works when
//    the two fit without overlapping, or one of them clears and the other fits afterwards);
//  - the first two complete a line (or ring) together, neither alone, and the third fits after.
// Every other order reduces to one of these: when the second piece clears without help from
// the first, placing it first leaves at least as much room.
// A board may hold complete lines already. The first placement, whatever it is, clears them, so
// those cells are free for the second and third pieces but not for the first: the three ways
// above then read "the first avoids them", and the second piece may clear on its own with the
// help of those cells, which it cannot do first (SecondClearsAlone).
// Answers are kept per triple and triples are searched one by one in the scan's order; a tight
// board where the first few fail is answered for every triple at once instead, sharing the
// work between triples (see FailuresBeforeSolvingAll).
class TripleSearch : public AllTriples {
public:
    explicit TripleSearch(const SearchStart& start) : AllTriples(start) {}

    // Whether no piece fits on the board as it is, when no triple can be dealt (a full board).
    // Most boards answer at the first piece, whose places the search needs anyway.
    bool NoneFits() {
        for (int piece = 0; piece < _count; ++piece) {
            if (Corners(piece) != 0) return false;
        }
        return true;
    }

    // Whether no triple holding x can be dealt, where that is known or quickly shown.
    bool NoneWith(int x) { return _solvedAll ? !Has(_acceptable, x) : Stranded(x); }

    // The lowest piece z for which (x, y, z) can be dealt, or -1.
    // It and Feasible are kept inline in the scan, which calls them for every pair and triple:
    // left to itself the compiler moves one or the other out of line as unrelated code grows,
    // at a few hundred instructions a deal on mid-game boards.
    [[gnu::always_inline]] int FirstAcceptable(int x, int y) {
        const PieceSet candidates = Candidates(x, y);
        const int slot = Slot(x, y);
        if (_solvedAll) {
            const PieceSet acceptable = candidates & _feasible[slot];
            return acceptable != 0 ? Lowest(acceptable) : -1;
        }
        // Triples holding a piece that fits nowhere are answered from the tables kept for that
        // piece's rows, whether it comes first or second: a second of that kind makes it the
        // row's piece.
        const bool bySecond = BaseCorners(x) != 0 && BaseCorners(y) == 0;
        const int row = bySecond ? y : x;
        const int other = bySecond ? x : y;
        // Thirds known to fail are passed over at once: late in a scan, most are.
        const PieceSet known = _known[slot];
        for (PieceSet rest = candidates & ~(known & ~_feasible[slot]); rest != 0; rest &= rest - 1) {
            const int z = Lowest(rest);
            if (Has(known, z)) return z;
            if (_failures > 0 && _failures >= FailuresBeforeSolvingAll()) {
                SolveAll();
                return FirstAcceptable(x, y);
            }
            const bool feasible = Feasible(row, other, z);
            Mark(x, y, z, feasible);
            if (feasible) return z;
            // On an open board, the rows of a piece that fits nowhere are answered from their own
            // tables; solving every triple is no cheaper there.
            if (BaseCorners(row) != 0 || FailuresBeforeSolvingAll() == kFailuresWhenTight) ++_failures;
        }
        return -1;
    }

private:
    int _failures = 0;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
