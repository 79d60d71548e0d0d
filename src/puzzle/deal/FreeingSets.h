#pragma once
// For a piece that fits nowhere: the smallest sets of lines whose clearing makes room for
// it, so that a clear by one more piece is tried only where it completes one such set; and
// those sets kept with the cleared boards they were found on.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstdint>

#include "puzzle/deal/ClearedBoards.h"

namespace blocks::puzzle::FastDeal {

namespace {

class FreeingSetSearch : public ClearedBoards {
protected:
    using ClearedBoards::ClearedBoards;

    // For a piece that fits nowhere on the board, the smallest sets of lines whose clearing
    // makes room for it. A clear by one more piece frees it only if all the lines of one such
    // set clear: it must fit once the lines that could help have cleared, which are those
    // LinesMakingRoom gives (`room`) or, where a clearing piece may have gaps, every line.
    static constexpr int kMostFreeingSets = 16;
    struct SetCells {
        Bits empty;  // the empty cells of the set's lines
        Extent extent;
    };
    struct FreeingSets {
        std::array<std::uint32_t, kMostFreeingSets> lines;  // bit l for _lines[l]
        std::array<SetCells, kMostFreeingSets> cells;
        int count = 0;
    };
    // Returns false where they are not worked out (too many places, choices or sets): every
    // clear is then tried instead.
    // room: bit l for _lines[l]. The board's NearLines are not needed: only lines one piece
    // could complete can help, and the sets are of those.
    bool FindFreeingSets(Bits board, int piece, std::uint32_t room, FreeingSets& freeing) const {
        freeing.count = 0;
        // Where `room` tells (rows and columns, no piece with gaps), its lines, each one short
        // run of empty cells, are near lines already; elsewhere every near line may help.
        const std::uint32_t helping = _shape == Shape::FULL && _gapped == 0 ? room : NearLineBits(board);
        if (helping == 0) return true;
        const Bits places = FreeCorners(board & ~CellsOf(helping), Mask(piece));
        if (places == 0) return true;  // not even all of them
        // The subsets of a few helping lines are tried, unless the piece fits at only a few
        // places once all of them have cleared: each place's lines cost less then.
        return CountOf(helping) <= kFewHelpingLines && CountOf(places) > kFewPlaces ? FreeingSubsets(board, piece, helping, freeing)
                                                                                    : FreeingSetsFromPlaces(board, piece, helping, places, freeing);
    }
    // With more lines, from the places where the piece fits once every helping line has
    // cleared: each cell under it there needs one of the helping lines through it (its row's
    // or its column's, or its ring).
    bool FreeingSetsFromPlaces(Bits board, int piece, std::uint32_t helping, Bits places, FreeingSets& freeing) const {
        if (CountOf(places) > kMostPlaces) return false;
        std::array<std::uint32_t, 16> entryOf{};  // [line in _lines] its bit, where it helps
        for (std::uint32_t rest = helping; rest != 0; rest &= rest - 1) entryOf[static_cast<size_t>(Lowest(rest))] = rest & -rest;
        for (Bits corners = places; corners != 0; corners &= corners - 1) {
            std::uint32_t needed = 0;  // lines that alone pass through a cell
            std::array<std::uint32_t, kSide * kSide> either;  // or one of two
            int choices = 0;
            for (Bits under = board & (Mask(piece).cells << Lowest(corners)); under != 0; under &= under - 1) {
                const std::uint32_t through = HelpingThrough(Lowest(under), entryOf);
                if ((through & (through - 1)) == 0) {
                    needed |= through;
                } else {
                    either[static_cast<size_t>(choices++)] = through;
                }
            }
            int open = 0;
            for (int c = 0; c < choices; ++c) {
                if ((either[static_cast<size_t>(c)] & needed) == 0) either[static_cast<size_t>(open++)] = either[static_cast<size_t>(c)];
            }
            if (open > kMostChoices) return false;
            for (unsigned pick = 0; pick < (1U << open); ++pick) {
                std::uint32_t set = needed;
                for (int c = 0; c < open; ++c) {
                    const std::uint32_t two = either[static_cast<size_t>(c)];
                    set |= ((pick >> c) & 1U) != 0 ? two & (two - 1) : two & -two;
                }
                if (!KeepSmallest(freeing, set)) return false;
            }
        }
        DropUncoverable(board, freeing);
        return true;
    }
    // A set with more empty cells than any piece holds cannot complete at one placement.
    void DropUncoverable(Bits board, FreeingSets& freeing) const {
        int kept = 0;
        for (int f = 0; f < freeing.count; ++f) {
            const Bits empty = CellsOf(freeing.lines[static_cast<size_t>(f)]) & ~board;
            if (CountOf(empty) > _maxCells) continue;
            freeing.cells[static_cast<size_t>(kept++)] = {empty, ExtentOf(empty)};
        }
        freeing.count = kept;
    }
    // Beyond these the sets cost more than trying every clear.
    static constexpr int kMostChoices = 4;
    static constexpr int kMostPlaces = 8;
    // With a few helping lines, their sets are tried, fewer lines first.
    static constexpr int kFewHelpingLines = 4;
    static constexpr int kFewPlaces = 3;
    static constexpr auto kSetsBySize = SetsBySize<kFewHelpingLines>();
    bool FreeingSubsets(Bits board, int piece, std::uint32_t helping, FreeingSets& freeing) const {
        // Each subset's lines and cells, from the subset without its lowest member.
        constexpr size_t kSubsets = size_t{1} << kFewHelpingLines;
        std::array<std::uint32_t, kSubsets> linesOf;
        std::array<Bits, kSubsets> cellsOf;
        linesOf[0] = 0;
        cellsOf[0] = 0;
        unsigned subsets = 1;
        for (std::uint32_t rest = helping; rest != 0; rest &= rest - 1, subsets *= 2) {
            const int line = Lowest(rest);
            for (unsigned subset = 0; subset < subsets; ++subset) {
                linesOf[subsets + subset] = linesOf[subset] | 1U << line;
                cellsOf[subsets + subset] = cellsOf[subset] | _lines[static_cast<size_t>(line)];
            }
        }
        // Subsets by size, each tried unless it holds one found already. Sets with more empty
        // cells than any piece holds cannot complete at one placement, nor can those holding them.
        std::uint32_t holdingFound = 0;  // bit s: subset s holds one found already
        for (const unsigned subset : kSetsBySize) {
            if (subset >= subsets || Has(holdingFound, static_cast<int>(subset))) continue;
            const Bits cells = cellsOf[subset];
            const Bits empty = cells & ~board;
            const bool tooMany = CountOf(empty) > _maxCells;
            if (!tooMany && !Fits(board & ~cells, piece)) continue;
            holdingFound |= kSupersets[subset];
            if (tooMany) continue;
            freeing.lines[static_cast<size_t>(freeing.count)] = linesOf[subset];
            freeing.cells[static_cast<size_t>(freeing.count++)] = {empty, ExtentOf(empty)};
        }
        return true;
    }
    static constexpr auto kSupersets = Supersets<kFewHelpingLines>();

    // The helping entries (bits) of the lines through a cell: its row's and its column's, or its ring's.
    std::uint32_t HelpingThrough(int cell, const std::array<std::uint32_t, 16>& entryOf) const {
        if (_shape == Shape::FULL) return entryOf[static_cast<size_t>(cell / kSide * 2)] | entryOf[static_cast<size_t>(cell % kSide * 2 + 1)];
        std::uint32_t through = 0;
        for (int l = 0; l < _lineCount; ++l) through |= ((_lines[static_cast<size_t>(l)] >> cell) & 1U) != 0 ? entryOf[static_cast<size_t>(l)] : 0U;
        return through;
    }
    // Adds the set unless it holds one kept already, dropping those that hold it; false once full.
    static bool KeepSmallest(FreeingSets& freeing, std::uint32_t set) {
        int kept = 0;
        for (int f = 0; f < freeing.count; ++f) {
            const std::uint32_t other = freeing.lines[static_cast<size_t>(f)];
            if ((set & other) == other) return true;
            if ((set & other) != set) freeing.lines[static_cast<size_t>(kept++)] = other;
        }
        if (kept == kMostFreeingSets) return false;
        freeing.lines[static_cast<size_t>(kept++)] = set;
        freeing.count = kept;
        return true;
    }
    // Whether `piece`, placed so that it completes one of the freeing sets, makes room for `other`.
    bool ClearsOneSetFor(Bits board, const SetCells* sets, int count, int piece, int other) const {
        const Extent reach = ReachOf(piece);
        Bits covering = 0;
        for (const SetCells* set = sets; set != sets + count; ++set) {
            if (set->extent.Within(reach)) covering |= Covering(piece, set->empty, Mask(piece).corners);
        }
        if (covering == 0) return false;
        for (covering &= FreeCorners(board, Mask(piece)); covering != 0; covering &= covering - 1) {
            if (Fits(_clearer.Apply(Placed(board, piece, Lowest(covering))), other)) return true;
        }
        return false;
    }

    // The freeing sets of one piece, kept with the cleared boards (see the tables below).
    const SetCells* KeptSetsOf(int kept, int piece) const {
        if (kept < 0 || piece != _keptSetsPiece || ((_keptSetsOn >> kept) & 1U) == 0) return nullptr;
        return &_keptSets[_keptSetsStart[static_cast<size_t>(kept)]];
    }
    bool KeepSets(int kept, int piece, const FreeingSets& freeing) {
        if (kept < 0 || _keptSetCount + freeing.count > kMostKeptSets) return false;
        if (_keptSetsPiece < 0) _keptSetsPiece = piece;
        if (piece != _keptSetsPiece) return false;
        std::copy_n(freeing.cells.begin(), freeing.count, _keptSets.begin() + _keptSetCount);
        _keptSetsStart[static_cast<size_t>(kept)] = static_cast<std::uint16_t>(_keptSetCount);
        _keptSetsCount[static_cast<size_t>(kept)] = static_cast<std::uint8_t>(freeing.count);
        _keptSetsOn |= std::uint64_t{1} << kept;
        _keptSetCount += freeing.count;
        return true;
    }

    // [kept] where _keptSetsOn has it: the freeing sets for _keptSetsPiece on that cleared board.
    static constexpr int kMostKeptSets = 256;
    std::array<SetCells, kMostKeptSets> _keptSets;
    int _keptSetCount = 0;
    std::array<std::uint16_t, kClearedBoards> _keptSetsStart;
    std::array<std::uint8_t, kClearedBoards> _keptSetsCount;
    std::uint64_t _keptSetsOn = 0;
    int _keptSetsPiece = -1;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
