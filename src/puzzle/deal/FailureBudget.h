#pragma once
// How many failed triples the search takes one by one before it answers every triple at once.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <limits>

#include "puzzle/deal/RestCovers.h"

namespace blocks::puzzle::FastDeal {

namespace {

class FailureBudget : public LineRestCovers {
protected:
    using LineRestCovers::LineRestCovers;

    // Answering every triple at once shares the work between triples, but only pays off on a
    // tight board, where most triples fail and each one is answered quickly anyway. On an open
    // board an acceptable triple tends to come some failures on, and one by one is far cheaper;
    // on the ring board, with only three rings to clear, one by one stays cheaper throughout.
    // A board with few places but many that clear is no tight board either: solving all walks
    // the board each clear leaves for every pair. Complete lines count as free: they clear with
    // the first piece.
    int FailuresBeforeSolvingAll() {
        if (_failureBudget < 0) WorkOutFailureBudget();
        return _failureBudget;
    }
    [[gnu::noinline]] void WorkOutFailureBudget() {
        // Counted only as far as telling a tight board from an open one.
        int placements = 0;
        for (int piece = 0; piece < _count && placements <= kTightPlacements; ++piece) placements += BasePlacements(piece);
        const int clearing = TightClearing(placements);
        _noneClears = clearing == 0;
        // A tight ring board where some piece clears by itself, or where many pieces fit at
        // many places, tends to hold acceptable triples enough that solving them all costs
        // three to six times going one by one, even when the answer comes a few dozen triples
        // in: it gets an open line board's budget, which still bounds a board where none can be
        // dealt.
        _failureBudget = clearing < 0 ? (_shape == Shape::QUAD ? std::numeric_limits<int>::max() : kFailuresWhenOpen)
                         : _shape == Shape::QUAD && (clearing > 0 || ManyFitAtManyPlaces()) ? kFailuresWhenOpen
                                                                                            : kFailuresWhenTight;
    }
    // Ring boards where none can be dealt have five or six pieces that fit; mid-game boards of
    // simulated games, seven to eleven. Where the seven have few places but the single cell's,
    // acceptable triples are as rare: at most one single cell goes in a triple.
    static constexpr int kManyFittingRingPieces = 7;
    static constexpr int kManyPlacesBeyondSingles = 16;
    bool ManyFitAtManyPlaces() {
        const PieceSet fitting = FittingOnBase();
        if (CountOf(fitting) < kManyFittingRingPieces) return false;
        int places = 0;
        for (PieceSet pieces = fitting & ~_singles; pieces != 0; pieces &= pieces - 1) places += BasePlacements(Lowest(pieces));
        return places >= kManyPlacesBeyondSingles;
    }
    // How many places clear on a tight board, or -1 for a board that is not.
    int TightClearing(int placements) {
        if (placements > kTightPlacements) return -1;
        int clearing = 0;
        for (int piece = 0; piece < _count && clearing <= kTightClearing; ++piece) clearing += CountOf(Clearing(piece));
        return clearing <= kTightClearing ? clearing : -1;
    }
    // Boards on which no triple can be dealt have 25-37 places; at 48, a mid-game ring board
    // whose answer came a dozen triples in was solved all at once, at twice the cost.
    static constexpr int kTightPlacements = 40;
    static constexpr int kTightClearing = 4;
    static constexpr int kFailuresWhenTight = 2;
    static constexpr int kFailuresWhenOpen = 64;

    bool _noneClears = false;  // no piece clears by itself: known once a tight board's budget is worked out

private:
    int _failureBudget = -1;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
