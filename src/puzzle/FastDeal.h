#pragma once
// The dealer's searches on a 64-bit board (bit y * 8 + x set = cell not empty). They give
// exactly the answers of the cell-by-cell rules: the same availability for every board and
// list, and the same triple for the same shuffled pool orders.
#include <array>
#include <cstdint>

#include "puzzle/Grid.h"
#include "puzzle/Logic.h"
#include "puzzle/Shape.h"

namespace blocks::puzzle::FastDeal {

using Bits = std::uint64_t;

// A piece as offsets of its filled cells from its top-left corner.
struct PieceMask {
    Bits cells = 0;    // filled cells with the corner at (0, 0)
    Bits corners = 0;  // corners at which every filled cell lies on the board
    Bits mirror = 0;   // bit 63 - offset for every filled cell; see CornersCovering
    std::array<std::uint8_t, 64> offsets{};
    int count = 0;
    int width = 0;   // of the filled cells' bounding box
    int height = 0;
    int rowCells = 0;     // the most filled cells in one row
    int columnCells = 0;  // and in one column
    bool single = false;  // Pattern::IsSingleCell
    bool rectangle = false;  // the filled cells fill their bounding box
    // Bit l set when a row (column) of the filled cells is one run of l cells; whether some
    // row or column has a gap instead.
    std::uint16_t rowRuns = 0;
    std::uint16_t columnRuns = 0;
    bool gapped = false;
};

// Catalogue grids come from a table built once; other grids are converted on the spot.
const PieceMask& MaskOf(const Grid& piece, PieceMask& scratch);
// The table's entry, or nullptr for a grid outside the catalogue.
const PieceMask* CatalogueMask(const Grid& piece);
PieceMask BuildMask(const Grid& piece);

// Bit p set where `cells` holds p and the length - 1 bits after it, each `step` on: runs along
// a row for step 1, down a column for step 8. The short runs of the catalogue's pieces unrolled.
inline Bits Runs(Bits cells, int length, int step) {
    switch (length) {
        case 1: return cells;
        case 2: return cells & (cells >> step);
        case 3: return cells & (cells >> step) & (cells >> (2 * step));
        default: {
            Bits runs = cells;
            for (int i = 1; i < length; ++i) runs &= cells >> (i * step);
            return runs;
        }
    }
}
// Bit p set where a width x height block of empty cells has its top-left corner at p. Blocks
// that would run off the board's right or bottom edge are not told apart: corners rule them out.
inline Bits EmptyBlocks(Bits occupied, int width, int height) { return Runs(Runs(~occupied, width, 1), height, 8); }

// Bit p set where the piece's corner may go on this board.
inline Bits FreeCorners(Bits occupied, const PieceMask& piece) {
    // A rectangle is a run of rows: fewer shifts than one per cell.
    if (piece.rectangle) return piece.corners & EmptyBlocks(occupied, piece.width, piece.height);
    Bits blocked = 0;
    for (int i = 0; i < piece.count; ++i) blocked |= occupied >> piece.offsets[i];
    return piece.corners & ~blocked;
}

// Corners (on the board or not) at which one of the piece's cells lands on `cell`.
inline Bits CornersCovering(const PieceMask& piece, int cell) { return piece.mirror >> (63 - cell) & piece.corners; }

// The clear that follows a placement: lines on FULL boards, rings on QUAD boards.
class Clearer {
public:
    // board: the 8 x 8 board the search starts from (rings holding a blocked cell never clear).
    Clearer(const Grid& board, Shape shape);
    // blocked: the board's cells below zero.
    Clearer(Bits blocked, Shape shape);
    Bits Apply(Bits occupied) const {
        Bits cleared = 0;
        if (_shape == Shape::QUAD) {
            for (Bits ring : _clearableRings) cleared |= (occupied & ring) == ring ? ring : 0;  // an empty mask adds nothing
        } else {
            cleared = CompleteRows(occupied) * kRowZero | CompleteColumns(occupied) * kColumnZero;
        }
        return occupied & ~cleared;
    }
    // How many lines (or rings) Apply would clear.
    int CountComplete(Bits occupied) const;
    // The cells of every line (or ring) that can clear; returns how many were written.
    int Lines(std::array<Bits, 16>& lines) const;

private:
    static constexpr Bits kColumnZero = 0x0101010101010101ULL;
    static constexpr Bits kRowZero = 0xFFULL;

    // Bit y * 8 for each complete row / bit x for each complete column.
    static Bits CompleteRows(Bits occupied) {
        Bits rows = occupied & (occupied >> 1);
        rows &= rows >> 2;
        rows &= rows >> 4;
        return rows & kColumnZero;
    }
    static Bits CompleteColumns(Bits occupied) {
        Bits columns = occupied & (occupied >> 8);
        columns &= columns >> 16;
        columns &= columns >> 32;
        return columns & kRowZero;
    }

    Shape _shape;
    std::array<Bits, 3> _clearableRings{};
};

// Non-empty cells of an 8 x 8 grid; std::invalid_argument for other sizes.
Bits Occupied(const Grid& board);

bool CanPlaceAll(const Grid& board, const PieceList& pieces, Shape shape);
PieceList RenewBlocks(const Grid& board, Shape shape, PieceList& pool);
// The same deal by the plain scan, every triple on its own with the exhaustive search: the
// answer for pools too large for RenewBlocks' tables, and the measure the tests hold it to.
PieceList RenewBlocksOneByOne(const Grid& board, Shape shape, PieceList& pool);

}  // namespace blocks::puzzle::FastDeal
