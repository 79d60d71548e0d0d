#pragma once
// Showing, without walking the pairs, that no two pieces placed together can complete lines
// (or rings) that leave room for a piece that fits nowhere.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstdint>

#include "puzzle/deal/FailureBudget.h"

namespace blocks::puzzle::FastDeal {

namespace {

class StrandedProof : public FailureBudget {
protected:
    using FailureBudget::FailureBudget;

    // On rows and columns: whether no two pieces placed together can complete lines that leave
    // room for x, shown without walking the pairs. Two pieces cover at most one run of a line
    // each, so only lines of one or two runs can clear, and x must fit once all of those have.
    // Wherever x would go, each filled cell under it needs its row or its column cleared, and
    // the two pieces must cover every empty cell of those lines. Two places can cover a set of
    // cells only if the set splits in two, no part holding two cells that no one place covers,
    // and the part of the piece placed first holds no line's every empty cell: the pair's
    // first completes no line (where it clears by itself, the walks from it tell).
    // Kept out of line: it is seldom called, and inlined it slows its callers' code.
    // An open board, with places enough, is not tried: there a pair nearly always can make
    // room, and finding that costs more than walking the pairs does (on the benchmark's line
    // boards over 110 places, one in eight held a stranded piece; under, seven in ten). The
    // ring board's few sets of rings cost far less to try.
    static constexpr int kMostPlacesToShowStranded = 110;
    static constexpr int kMostRingPlacesToShowStranded = 200;
    [[gnu::noinline]] bool NoPairMakesRoom(int x) {
        const PieceSet fitting = FittingOnBase();
        int most = 0;
        int places = 0;
        for (PieceSet pieces = fitting; pieces != 0; pieces &= pieces - 1) {
            most = std::max(most, Mask(Lowest(pieces)).count);
            places += BasePlacements(Lowest(pieces));
        }
        if (_shape == Shape::QUAD) return places <= kMostRingPlacesToShowStranded && NoPairClearsRingsFor(x, fitting, most);
        if (places > kMostPlacesToShowStranded) return false;
        unsigned rowsOk = 0;
        unsigned columnsOk = 0;
        LinesOfTwoRuns(rowsOk, columnsOk);
        const Bits twoRuns = RowCells(rowsOk) | columnsOk * kFirstColumn;
        if (FreeCorners(_base & ~twoRuns, Mask(x)) == 0) return true;
        const CellsTogether together = CellsTogetherOf(fitting, twoRuns & ~_base);
        const Bits badColumns = (~columnsOk & 0xFFU) * kFirstColumn;
        // Places of x over one line whose clearing alone would do are the likeliest: tried first.
        std::uint32_t tried = 0;
        for (Bits corners = Mask(x).corners; corners != 0; corners &= corners - 1) {
            const Bits under = _base & (Mask(x).cells << Lowest(corners));
            const unsigned rows = RowsOf(under);
            const unsigned columns = ColumnsOf(under);
            const int line = (rows & (rows - 1)) == 0 && Has(rowsOk, Lowest(rows)) ? 2 * Lowest(rows)
                             : (columns & (columns - 1)) == 0 && Has(columnsOk, Lowest(columns)) ? 2 * Lowest(columns) + 1
                                                                                                 : -1;
            if (line < 0 || Has(tried, line)) continue;
            tried |= 1U << line;
            const Bits empty = _lines[static_cast<size_t>(line)] & ~_base;
            if (CountOf(empty) <= 2 * most && TwoPlacesMayCover(empty, together)) return false;
        }
        // The other places' lines, each set once.
        BoardSet seen;
        for (Bits corners = Mask(x).corners; corners != 0; corners &= corners - 1) {
            const Bits under = _base & (Mask(x).cells << Lowest(corners));
            // Cells on columns that cannot clear need their rows; the other rows may clear or not.
            const unsigned needed = RowsOf(under & badColumns);
            if ((needed & ~rowsOk) != 0) continue;
            const unsigned optional = RowsOf(under) & rowsOk & ~needed;
            for (unsigned extra = optional;; extra = (extra - 1) & optional) {
                const Bits rows = RowCells(needed | extra);
                const Bits empty = (rows | ColumnsOf(under & ~rows) * kFirstColumn) & ~_base;
                if (CountOf(empty) <= 2 * most && !ApartInThree(empty, together) && seen.Add(empty) && TwoPlacesMayCover(empty, together)) return false;
                if (extra == 0) break;
            }
        }
        return true;
    }
    // The same on the ring board, where only whole rings clear: the smallest sets of rings whose
    // clearing frees x are few, and each is tried.
    static constexpr auto kRingSetsBySize = SetsBySize<3>();
    static constexpr auto kRingSupersets = Supersets<3>();
    bool NoPairClearsRingsFor(int x, PieceSet fitting, int most) {
        std::array<Bits, kRingSetsBySize.size()> freeing;  // their empty cells
        int count = 0;
        std::uint32_t holdingFound = 0;  // bit s: set s holds one found already
        for (const unsigned rings : kRingSetsBySize) {
            if (rings >= (1U << _lineCount) || Has(holdingFound, static_cast<int>(rings)) || !Fits(_base & ~CellsOf(rings), x)) continue;
            holdingFound |= kRingSupersets[rings];
            const Bits empty = CellsOf(rings) & ~_base;
            if (CountOf(empty) <= 2 * most) freeing[static_cast<size_t>(count++)] = empty;
        }
        if (count == 0) return true;
        Bits asked = 0;
        for (int f = 0; f < count; ++f) asked |= freeing[static_cast<size_t>(f)];
        const CellsTogether together = CellsTogetherOf(fitting, asked);
        for (int f = 0; f < count; ++f) {
            if (TwoPlacesMayCover(freeing[static_cast<size_t>(f)], together)) return false;
        }
        return true;
    }
    // [cell] the cells some place of the pieces covers along with it, for the cells asked for.
    using CellsTogether = std::array<Bits, kSide * kSide>;
    CellsTogether CellsTogetherOf(PieceSet pieces, Bits asked) {
        CellsTogether together{};
        for (; pieces != 0; pieces &= pieces - 1) {
            const int piece = Lowest(pieces);
            for (Bits corners = BaseCorners(piece); corners != 0; corners &= corners - 1) {
                const Bits cells = Mask(piece).cells << Lowest(corners);
                for (Bits cell = cells & asked; cell != 0; cell &= cell - 1) together[static_cast<size_t>(Lowest(cell))] |= cells;
            }
        }
        return together;
    }
    // Whether two places, the first completing no line by itself, may cover the cells. Cells
    // that no one place covers together must go to different places, so the cells split in
    // two that way, part by part, each part's two sides either way round. The first piece
    // completes no line (else it clears first): one way of turning the parts must leave the
    // first's side without every empty cell of any line.
    bool TwoPlacesMayCover(Bits cells, const CellsTogether& together) const {
        if (ApartInThree(cells, together)) return false;
        std::array<std::array<Bits, 2>, kMostParts> parts;
        int count = 0;
        for (Bits left = cells; left != 0;) {
            // The cells tied to the lowest one left, side by side.
            std::array<Bits, 2> sides{left & -left, 0};
            std::array<Bits, 2> grown = sides;
            while ((grown[0] | grown[1]) != 0) {
                std::array<Bits, 2> apart{0, 0};  // cells that must go to the other side
                for (int side = 0; side < 2; ++side) {
                    for (Bits cell = grown[side]; cell != 0; cell &= cell - 1) apart[1 - side] |= cells & ~together[static_cast<size_t>(Lowest(cell))];
                }
                if ((apart[0] & sides[1]) != 0 || (apart[1] & sides[0]) != 0) return false;
                grown = {apart[0] & ~sides[0], apart[1] & ~sides[1]};
                sides[0] |= grown[0];
                sides[1] |= grown[1];
            }
            if (count < kMostParts) parts[static_cast<size_t>(count)] = sides;
            ++count;
            left &= ~(sides[0] | sides[1]);
        }
        return count > kMostParts || FirstMayCompleteNone(cells, parts, count);
    }
    // Most sets fail at once: two cells that no one place covers with the lowest one, nor with
    // each other, need three places.
    static bool ApartInThree(Bits cells, const CellsTogether& together) {
        const Bits apart = cells & ~together[static_cast<size_t>(Lowest(cells))];
        return apart != 0 && (apart & ~together[static_cast<size_t>(Lowest(apart))]) != 0;
    }
    // Beyond these many parts, the ways of turning them are not tried.
    static constexpr int kMostParts = 6;
    bool FirstMayCompleteNone(Bits cells, const std::array<std::array<Bits, 2>, kMostParts>& parts, int count) const {
        // Bit t of a mask stands for turning t, in which part p gives the first its side (t >> p) & 1.
        constexpr std::array<std::uint64_t, kMostParts> kSideOne{0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
                                                                0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};
        const std::uint64_t every = count == kMostParts ? ~std::uint64_t{0} : (std::uint64_t{1} << (1U << count)) - 1;
        std::uint64_t completing = 0;  // the turnings whose first side holds a line's every empty cell
        // A line the cells could complete has all its empty cells among them. The first holds
        // them all in the turnings where every part the line touches gives it the side they lie
        // on: in none where the line crosses both sides of a part.
        const auto add = [&](Bits empty) {
            std::uint64_t turnings = every;
            for (int p = 0; p < count && turnings != 0; ++p) {
                const bool zero = (empty & parts[static_cast<size_t>(p)][0]) != 0;
                const bool one = (empty & parts[static_cast<size_t>(p)][1]) != 0;
                turnings &= zero && one ? 0 : zero ? ~kSideOne[static_cast<size_t>(p)] : one ? kSideOne[static_cast<size_t>(p)] : ~std::uint64_t{0};
            }
            completing |= turnings;
        };
        if (_shape == Shape::FULL) {
            const Bits elsewhere = ~_base & ~cells;  // empty cells the cells leave
            for (unsigned rows = RowsOf(cells) & ~RowsOf(elsewhere); rows != 0; rows &= rows - 1) add(RowCells(rows & -rows) & ~_base);
            for (unsigned columns = ColumnsOf(cells) & ~ColumnsOf(elsewhere); columns != 0; columns &= columns - 1) {
                add((kFirstColumn << __builtin_ctz(columns)) & ~_base);
            }
        } else {
            for (int l = 0; l < _lineCount; ++l) {
                const Bits empty = _lines[static_cast<size_t>(l)] & ~_base;
                if (empty != 0 && (empty & ~cells) == 0) add(empty);
            }
        }
        return completing != every;
    }

    // The rows and columns whose empty cells form one or two runs: bit i for row (column) i.
    void LinesOfTwoRuns(unsigned& rows, unsigned& columns) const {
        for (int l = 0; l < _lineCount; ++l) {
            const unsigned empty = LineByte(l, _lines[static_cast<size_t>(l)] & ~_base);
            const int runs = kByteCounts[empty & ~(empty << 1) & 0xFFU];
            if (runs >= 1 && runs <= 2) (l % 2 == 0 ? rows : columns) |= 1U << (l / 2);
        }
    }
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
