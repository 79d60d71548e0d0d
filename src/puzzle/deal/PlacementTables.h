#pragma once
// Per piece, worked out when first asked for and kept: where it fits on the starting board
// and once the complete lines have cleared, how many places that is, and which of them clear.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>

#include "puzzle/deal/BoardLines.h"

namespace blocks::puzzle::FastDeal {

namespace {

class PlacementTables : public BoardLines {
protected:
    using BoardLines::BoardLines;

    // Where the piece fits on the starting board, how many places that is, and which clear.
    // Asked for again and again: the lookup stays inline, the first working out does not.
    Bits Corners(int piece) {
        if (!Has(_placed, piece)) PlaceOnStart(piece);
        return _corners[static_cast<size_t>(piece)];
    }
    [[gnu::noinline]] void PlaceOnStart(int piece) {
        Place(_occupied, piece, _corners, _placements);
        _placed |= 1U << piece;
    }
    // Where the piece fits on the board and how many places that is, into the tables.
    void Place(Bits board, int piece, std::array<Bits, kMaxDistinct>& corners, std::array<int, kMaxDistinct>& placements) const {
        corners[static_cast<size_t>(piece)] = FreeCorners(board, Mask(piece));
        placements[static_cast<size_t>(piece)] = CountOf(corners[static_cast<size_t>(piece)]);
    }
    int Placements(int piece) {
        Corners(piece);
        return _placements[static_cast<size_t>(piece)];
    }
    Bits Clearing(int piece) {
        if (!Has(_clearingKnown, piece)) {
            _clearing[static_cast<size_t>(piece)] = ClearingCorners(StartLines(), piece, Corners(piece));
            _clearingKnown |= 1U << piece;
        }
        return _clearing[static_cast<size_t>(piece)];
    }

    // Where the piece fits once the complete lines have cleared, if worked out already, or else
    // every corner on the board.
    Bits KnownCorners(int piece) const {
        if (_reserved == 0) return Has(_placed, piece) ? _corners[static_cast<size_t>(piece)] : Mask(piece).corners;
        return Has(_baseKnown, piece) ? _baseCorners[static_cast<size_t>(piece)] : Mask(piece).corners;
    }
    // Where the piece fits once the complete lines have cleared.
    Bits BaseCorners(int piece) {
        if (_reserved == 0) return Corners(piece);
        if (!Has(_baseKnown, piece)) PlaceOnBase(piece);
        return _baseCorners[static_cast<size_t>(piece)];
    }
    [[gnu::noinline]] void PlaceOnBase(int piece) {
        Place(_base, piece, _baseCorners, _basePlacements);
        _baseKnown |= 1U << piece;
    }
    // The pieces that fit once the complete lines have cleared, all worked out when first asked for.
    PieceSet FittingOnBase() {
        if (!_fittingKnown) {
            for (int piece = 0; piece < _count; ++piece) _fitting |= BaseCorners(piece) != 0 ? 1U << piece : 0U;
            _fittingKnown = true;
        }
        return _fitting;
    }
    int BasePlacements(int piece) {
        if (_reserved == 0) return Placements(piece);
        BaseCorners(piece);
        return _basePlacements[static_cast<size_t>(piece)];
    }

    // Placements of `piece` that cover some, not all, of the empty cells of a line.
    Bits Touching(Bits empty, int piece) { return CornersTouching(piece, empty) & Corners(piece) & ~Clearing(piece); }

    // Placements of the piece that complete a line by themselves once the complete lines have
    // cleared, using some of their cells: it has to come second.
    Bits ClearingOnReserved(int piece) {
        if (!Has(_reservedClearingKnown, piece)) {
            Bits corners = 0;
            if (_reserved != 0) {
                const Bits onReserved = BaseCorners(piece) & ~FreeCorners(_reserved, Mask(piece));
                if (onReserved != 0) corners = ClearingCorners(BaseLines(), piece, onReserved);
            }
            _reservedClearing[static_cast<size_t>(piece)] = corners;
            _reservedClearingKnown |= 1U << piece;
        }
        return _reservedClearing[static_cast<size_t>(piece)];
    }

    // The start board's lines, worked out when a triple first needs them.
    const NearLines& StartLines() {
        if (!_startKnown) {
            _start = NearLinesOf(_occupied);
            _startKnown = true;
        }
        return _start;
    }

    const NearLines& BaseLines() {
        if (!_baseLinesKnown) {
            _baseLines = NearLinesOf(_base);
            _baseLinesKnown = true;
        }
        return _baseLines;
    }

private:
    // Each table below is read only where the set after it has the piece's bit: a deal leaves
    // most of them unwritten, so they are not cleared.
    std::array<Bits, kMaxDistinct> _corners;
    std::array<int, kMaxDistinct> _placements;
    PieceSet _placed = 0;
    std::array<Bits, kMaxDistinct> _baseCorners;
    std::array<int, kMaxDistinct> _basePlacements;
    PieceSet _baseKnown = 0;
    PieceSet _fitting = 0;  // see FittingOnBase
    bool _fittingKnown = false;
    std::array<Bits, kMaxDistinct> _clearing;
    PieceSet _clearingKnown = 0;
    std::array<Bits, kMaxDistinct> _reservedClearing;
    PieceSet _reservedClearingKnown = 0;
    NearLines _baseLines;
    bool _baseLinesKnown = false;
    NearLines _start;  // of the starting board
    bool _startKnown = false;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
