#pragma once
// A piece that fits nowhere, even once the complete lines have cleared: whether no triple
// holding it can be dealt, and the tables kept while the search finds out, which answer the
// triples of its rows.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/deal/StrandedProof.h"

namespace blocks::puzzle::FastDeal {

namespace {

class StrandedPieces : public StrandedProof {
protected:
    explicit StrandedPieces(const SearchStart& start) : StrandedProof(start) {
        // Only the deal's pieces' entries are read, so only those are cleared.
        std::fill_n(_fitsAfterFirst.begin(), _count, 0U);
        std::fill_n(_rowJointKnown.begin(), _count, 0U);
        std::fill_n(_lowerWalked.begin(), _count, 0);
    }

    // Whether x, fitting nowhere even once the complete lines have cleared, is in no triple that
    // can be dealt: it would have to come after a clear that makes room for it, and no clear
    // the others can make does (on a board without complete lines, and on FULL boards pieces
    // without gaps). The clears before it are:
    //  - a first piece clearing by itself, then x fits, or a second piece clears by itself and
    //    x fits (only on the lines LinesMakingRoom gives);
    //  - two pieces completing lines together: on FULL boards each such line has its empty
    //    cells in at most two runs (one of each piece's rows or columns), so x must fit once all
    //    of those clear; if it does, or on the ring board, the joint walks tell.
    bool Stranded(int x) {
        if (Has(_strandedKnown, x)) return Has(_stranded, x);
        _strandedKnown |= 1U << x;
        if (!CanBeStranded(x)) return false;
        _stranded |= 1U << x;
        return true;
    }
    bool CanBeStranded(int x) {
        if (_reserved != 0 || BaseCorners(x) != 0 || (_shape == Shape::FULL && _gapped != 0)) return false;
        if (FailuresBeforeSolvingAll() == kFailuresWhenTight) return false;  // solving all is cheaper there
        _studied |= 1U << x;
        std::fill_n(_freersDecided.begin() + static_cast<std::ptrdiff_t>(JointSlot(x, 0)), _count, 0U);
        for (int first = 0; first < _count; ++first) {
            if (FreersAfter(x, first, _all) != 0 || Has(_fitsAfterFirst[static_cast<size_t>(x)], first)) return false;
        }
        // Only a joint clear can make room.
        if (NoPairMakesRoom(x)) return true;
        // Each pair completing a line together is found from either piece, so from the lower.
        for (int y = 0; y < _count; ++y) {
            const PieceSet thirds = JointThirdsMakingRoom(x, y, _all & ~((1U << y) - 1));
            _fromLower[JointSlot(x, y)] = thirds;
            _lowerWalked[static_cast<size_t>(x)] = y + 1;
            if (thirds != 0) return false;
        }
        return true;
    }
    // For x studied by CanBeStranded: whether `first` can clear so that x and `other` follow.
    // asked: the seconds worth working out with `other`.
    bool FirstClearsFor(int x, int first, int other, PieceSet asked) {
        if (Has(FreersAfter(x, first, asked | 1U << other), other)) return true;
        return Has(_fitsAfterFirst[static_cast<size_t>(x)], first) && FirstClearsWith(first, x, other);
    }
    // For x, which fits nowhere: those of the `asked` seconds that clear after `first` has,
    // making room for x; and, from the first walk, whether x fits after one of first's clears
    // alone.
    PieceSet FreersAfter(int x, int first, PieceSet asked) {
        const size_t slot = JointSlot(x, first);
        if ((asked & ~_freersDecided[slot]) != 0) WorkOutFreers(x, first, asked);
        return _freers[slot] & asked;
    }
    // Only the seconds asked for are worked out, the others when first asked: a row asks its
    // second's freers for each third in turn, and each third's for its second only. Where the
    // freeing sets tell, they are kept with the cleared board for the seconds still to come,
    // or, where they cannot be kept, every second is worked out at once.
    void WorkOutFreers(int x, int first, PieceSet asked) {
        const size_t slot = JointSlot(x, first);
        PieceSet& freers = _freers[slot];
        PieceSet& decided = _freersDecided[slot];
        std::uint64_t& later = _boardsForLater[slot];  // bit k: first's k-th clear
        const bool fresh = decided == 0;
        if (fresh) freers = 0, later = 0;
        const PieceSet open = asked & ~decided;
        const auto tryOneSet = [&](Bits board, const SetCells* sets, int count, PieceSet seconds) {
            for (seconds &= ~freers; seconds != 0; seconds &= seconds - 1) {
                if (ClearsOneSetFor(board, sets, count, Lowest(seconds), x)) freers |= seconds & -seconds;
            }
        };
        int index = 0;
        AnyClearedBoard(first, [&](Bits board, const auto& linesOf, const auto& roomOf, int kept) {
            const std::uint64_t bit = std::uint64_t{1} << index++;
            if (!fresh && (later & bit) == 0) return false;
            if (const SetCells* sets = fresh ? nullptr : KeptSetsOf(kept, x); sets != nullptr) {
                tryOneSet(board, sets, _keptSetsCount[static_cast<size_t>(kept)], open);
                return false;
            }
            if (fresh && Fits(board, x)) {
                _fitsAfterFirst[static_cast<size_t>(x)] |= 1U << first;
                return false;
            }
            const std::uint32_t roomLines = roomOf(x);
            if (roomLines == 0 && _gapped == 0) return false;
            FreeingSets freeing;
            const bool bySets = fresh && FindFreeingSets(board, x, roomLines, freeing);
            if (bySets && freeing.count == 0) return false;
            if (bySets) {
                const bool keep = KeepSets(kept, x, freeing);
                later |= keep ? bit : 0U;
                tryOneSet(board, freeing.cells.data(), freeing.count, keep ? open : _all);
                return false;
            }
            if (fresh) later |= bit;
            const NearLines& lines = linesOf();
            const std::uint32_t room = EntriesOf(lines, roomLines);
            for (PieceSet seconds = open & ~freers; seconds != 0; seconds &= seconds - 1) {
                const int second = Lowest(seconds);
                if (ClearsForOther(board, lines, second, FreeCorners(board, Mask(second)), x, room)) freers |= 1U << second;
            }
            return false;
        });
        decided |= later != 0 ? open : _all;
    }

    // For x that fits nowhere: the thirds z with which y completes a line, in either order,
    // making room for x.
    PieceSet JointRowThirds(int x, int y) {
        const size_t slot = JointSlot(x, y);
        if (!Has(_rowJointKnown[static_cast<size_t>(x)], y)) {
            _rowJointKnown[static_cast<size_t>(x)] |= 1U << y;
            // z is y's third exactly when y is z's: what the walks from the lower pieces found
            // stands, and the walk from y only needs the pieces above them.
            const int walked = _lowerWalked[static_cast<size_t>(x)];
            PieceSet thirds = 0;
            for (int z = 0; z < walked; ++z) thirds |= Has(_fromLower[JointSlot(x, z)], y) ? 1U << z : 0U;
            thirds |= y < walked ? _fromLower[slot] : JointThirdsMakingRoom(x, y, _all & ~((1U << walked) - 1));
            _rowJoint[slot] = thirds;
        }
        return _rowJoint[slot];
    }
    // The same among some thirds only, from one walk over y's placements on each line for every
    // z; y goes first where it fits on the starting board without clearing, and z first
    // otherwise.
    PieceSet JointThirdsMakingRoom(int x, int y, PieceSet among) {
        PieceSet found = 0;
        const PieceSet wanted = among & FittingOnBase();
        if (BaseCorners(y) != 0 && wanted != 0) {
            FindJointLines();
            const Bits yFirsts = Corners(y) & ~Clearing(y);
            for (int l = 0; l < _jointCount && found != wanted; ++l) {
                const JointLine& line = _jointLines[static_cast<size_t>(l)];
                const PieceSet partners = PartnersOn(line, y, wanted & ~found);
                if (partners == 0) continue;
                for (Bits corners = CornersTouching(y, line.empty) & BaseCorners(y); corners != 0 && (partners & ~found) != 0; corners &= corners - 1) {
                    const Bits board = Placed(_base, y, Lowest(corners));
                    const Bits rest = line.empty & ~board;
                    if (rest == 0) continue;
                    const RestCover& cover = CoverOf(line.line, rest, partners & ~found);
                    const PieceSet thirds = cover.covering & partners & ~found;
                    // Whatever third completes the rest, only lines inside the board, y and the
                    // cells the thirds can reach clear: x must fit once those have.
                    if (thirds == 0 || !Fits(board & _clearer.Apply(board | cover.reach), x)) continue;
                    const bool yFirst = ((yFirsts >> Lowest(corners)) & 1U) != 0;
                    for (PieceSet zs = thirds; zs != 0; zs &= zs - 1) {
                        const int z = Lowest(zs);
                        Bits completing = cover.corners[static_cast<size_t>(z)];
                        if (!yFirst) completing &= Corners(z) & ~Clearing(z);
                        // Only a few places complete the rest: each is tested on its own.
                        for (; completing != 0; completing &= completing - 1) {
                            const Bits placed = Mask(z).cells << Lowest(completing);
                            if ((placed & board) == 0 && Fits(_clearer.Apply(board | placed), x)) {
                                found |= 1U << z;
                                break;
                            }
                        }
                    }
                }
            }
        }
        return found;
    }


    // Whether CanBeStranded studied x: the triples of its rows are then read from the tables below.
    bool Studied(int x) const { return Has(_studied, x); }

private:
    PieceSet _stranded = 0;  // see Stranded
    PieceSet _strandedKnown = 0;
    // For the row pieces CanBeStranded studied: [JointSlot(x, first)] the seconds that clear
    // after `first` does, making room for x; and the firsts after whose clear x fits.
    PieceSet _studied = 0;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _freers;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _freersDecided;  // the seconds worked out, once x is studied
    std::array<std::uint64_t, kMaxDistinct * kMaxDistinct> _boardsForLater;  // see WorkOutFreers
    std::array<PieceSet, kMaxDistinct> _fitsAfterFirst;
    // For x, the walks CanBeStranded made, from y = 0 on, among the thirds z >= y.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _fromLower;
    std::array<int, kMaxDistinct> _lowerWalked;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _rowJoint;  // see JointRowThirds
    std::array<PieceSet, kMaxDistinct> _rowJointKnown;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
