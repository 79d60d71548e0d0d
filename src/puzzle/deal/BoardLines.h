#pragma once
// The first layer of the triple search: what every part reads, the board as the search
// starts, its complete lines, the lines and rings that can clear and the deal's pieces, with
// the questions about them that need no memory: where a piece fits, which of its places
// complete a line, which lines one piece could complete.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstdint>

#include "puzzle/FastDeal.h"
#include "puzzle/Shape.h"
#include "puzzle/deal/Bits.h"
#include "puzzle/deal/Pieces.h"
#include "puzzle/deal/Sets.h"

namespace blocks::puzzle::FastDeal {

namespace {

// The board and pieces a triple search is built for.
struct SearchStart {
    Bits occupied;
    const Clearer& clearer;
    Shape shape;
    const PieceMask* const* pieces;  // the deal's distinct pieces
    int count;
    PieceSet singles;  // the single cell (the pool may hold it once, as one distinct piece)
};

class BoardLines {
protected:
    explicit BoardLines(const SearchStart& start)
        : _occupied(start.occupied), _clearer(start.clearer), _shape(start.shape), _pieces(start.pieces), _count(start.count),
          _singles(start.singles), _all((1U << start.count) - 1) {
        for (int piece = 0; piece < _count; ++piece) {
            _maxCells = std::max(_maxCells, Mask(piece).count);
            _gapped |= Mask(piece).gapped ? 1U << piece : 0U;
        }
        _lineCount = _clearer.Lines(_lines);
        _reserved = _occupied & ~_clearer.Apply(_occupied);
        _base = _occupied & ~_reserved;
    }

    // The empty cells of the lines (or rings) of a board that one piece could complete; lines
    // complete already are left out (they clear with any placement). Not initialised until
    // worked out, since the search keeps tables of them.
    struct NearLines {
        std::array<Bits, 16> empty;
        std::array<Extent, 16> extent;
        std::array<std::uint8_t, 16> line;  // in _lines
        int count;
        std::uint32_t present;  // bit l: _lines[l] has an entry
    };

    // A board's lines, worked out once needed. Not an optional, which would be cleared each time.
    struct LinesWhenNeeded {
        NearLines lines;
        bool found = false;
    };

    // All the cells of some of the lines (bit l for _lines[l]).
    Bits CellsOf(std::uint32_t lines) const {
        Bits cells = 0;
        for (; lines != 0; lines &= lines - 1) cells |= _lines[static_cast<size_t>(Lowest(lines))];
        return cells;
    }

    NearLines NearLinesOf(Bits board) const {
        NearLines near;
        FindNearLines(board, near);
        return near;
    }
    void FindNearLines(Bits board, NearLines& near) const {
        near.count = 0;
        near.present = 0;
        if (_shape == Shape::FULL) return FindNearRowsAndColumns(board, near);
        for (int l = 0; l < _lineCount; ++l) {
            const Bits empty = _lines[static_cast<size_t>(l)] & ~board;
            if (empty == 0) continue;
            const Extent extent = LineExtent(l, empty);
            if (extent.count <= _maxCells) {
                near.extent[static_cast<size_t>(near.count)] = extent;
                near.line[static_cast<size_t>(near.count)] = static_cast<std::uint8_t>(l);
                near.present |= 1U << l;
                near.empty[static_cast<size_t>(near.count++)] = empty;
            }
        }
    }

    // Rows and columns from the bytes of the board and of its transpose, which are its columns:
    // only those with empty cells, and no more than a piece holds, are looked at.
    void FindNearRowsAndColumns(Bits board, NearLines& near) const {
        const Bits empty = ~board;
        const Bits transposed = Transposed(empty);
        const std::uint32_t lines = NearRowsAndColumns(empty, transposed);
        for (std::uint32_t rest = lines; rest != 0; rest &= rest - 1) {
            const int l = Lowest(rest);
            const bool row = l % 2 == 0;
            const unsigned cells = static_cast<unsigned>((row ? empty : transposed) >> (l / 2 * kSide)) & 0xFFU;
            const size_t entry = static_cast<size_t>(near.count++);
            near.extent[entry] = ExtentOfLineByte(row, cells);
            near.line[entry] = static_cast<std::uint8_t>(l);
            near.empty[entry] = _lines[static_cast<size_t>(l)] & empty;
        }
        near.present = lines;
    }

    // The lines FindNearLines would list, as bits l for _lines[l].
    std::uint32_t NearLineBits(Bits board) const {
        if (_shape == Shape::FULL) return NearRowsAndColumns(~board, Transposed(~board));
        std::uint32_t lines = 0;
        for (int l = 0; l < _lineCount; ++l) {
            const Bits empty = _lines[static_cast<size_t>(l)] & ~board;
            if (empty != 0 && CountOf(empty) <= _maxCells) lines |= 1U << l;
        }
        return lines;
    }
    // empty: the board's empty cells, and transposed: those of its transpose.
    std::uint32_t NearRowsAndColumns(Bits empty, Bits transposed) const {
        const int most = std::min(_maxCells, kSide);
        const auto fewEnough = [most](Bits cells) {
            const Bits counts = ByteCountsOf(cells);
            return HighBitsByte(NonZeroBytes(counts) & ~CountsOver(counts, most));
        };
        // Rows are the even lines and columns the odd ones.
        return Interleaved(fewEnough(empty)) | Interleaved(fewEnough(transposed)) << 1;
    }

    // A row's or column's cells as one byte are cheaper to measure than a whole board.
    Extent LineExtent(int line, Bits empty) const {
        if (_shape == Shape::QUAD) return ExtentOf(empty);
        return ExtentOfLineByte(line % 2 == 0, LineByte(line, empty));
    }

    const PieceMask& Mask(int piece) const { return *_pieces[piece]; }
    // The largest set of cells the piece could cover at one placement.
    Extent ReachOf(int piece) const { return {Mask(piece).count, Mask(piece).width, Mask(piece).height}; }

    // A pair's slot in the tables kept per ordered pair.
    size_t JointSlot(int first, int second) const { return static_cast<size_t>(first * _count + second); }

    // The placements among `corners` that complete a line: those covering all its empty cells.
    // lines: bit l for near's entry l, the lines worth trying.
    Bits ClearingCorners(const NearLines& near, int piece, Bits corners, std::uint32_t lines = ~0U) const {
        Bits clearing = 0;
        const Extent reach = ReachOf(piece);
        for (std::uint32_t rest = lines & ((1U << near.count) - 1); rest != 0 && corners != clearing; rest &= rest - 1) {
            const int l = Lowest(rest);
            if (!near.extent[static_cast<size_t>(l)].Within(reach)) continue;
            clearing |= Covering(piece, near.empty[static_cast<size_t>(l)], corners & ~clearing);
        }
        return clearing;
    }

    // Those of `corners` at which the piece covers every cell of `cells`.
    Bits Covering(int piece, Bits cells, Bits corners) const {
        for (; cells != 0 && corners != 0; cells &= cells - 1) corners &= CornersCovering(Mask(piece), Lowest(cells));
        return corners;
    }

    Bits Placed(Bits board, int piece, int corner) const { return board | (Mask(piece).cells << corner); }
    bool Fits(Bits board, int piece) const { return FreeCorners(board, Mask(piece)) != 0; }

    PieceSet FittingPieces(Bits board, PieceSet pieces) const {
        PieceSet fits = 0;
        for (; pieces != 0; pieces &= pieces - 1) {
            const int piece = Lowest(pieces);
            if (Fits(board, piece)) fits |= 1U << piece;
        }
        return fits;
    }

    // For a piece that fits nowhere on the board: the lines (bit l for _lines[l]) whose
    // completion by another piece, one without gaps, might make room for it. Wherever it would
    // go, each of its cells on a filled cell must lie on a line the clear empties, and a row or
    // column that such a piece completes alone has its empty cells in one run. So only those
    // runs' lines, through the filled cells under places where each has one, can help. Read
    // from the board's bytes: most boards have no such line, and need no NearLines then.
    std::uint32_t LinesMakingRoom(Bits board, int piece) const {
        if (_shape == Shape::QUAD) return ~0U;
        const int most = std::min(_maxCells, kSide);
        const Bits rowRuns = OneShortRunRows(~board, most);
        const unsigned columns = HighBitsByte(OneShortRunRows(Transposed(~board), most));
        if (rowRuns == 0 && columns == 0) return 0;
        const unsigned rows = HighBitsByte(rowRuns);
        const Bits onRuns = (rowRuns >> 7) * 0xFFU | columns * kFirstColumn;
        const PieceMask& mask = Mask(piece);
        // The filled cells under the places where each lies on a run's line.
        const Bits under = CellsAt(FreeCorners(board & ~onRuns, mask), mask) & board;
        // Rows are the even lines and columns the odd ones.
        return Interleaved(rows & RowsOf(under)) | Interleaved(columns & ColumnsOf(under)) << 1;
    }
    // The same lines as near's entries (bit l for entry l): entries keep the lines' order.
    static std::uint32_t EntriesOf(const NearLines& near, std::uint32_t lines) {
        if (lines == ~0U) return ~0U;
        std::uint32_t entries = 0;
        for (lines &= near.present; lines != 0; lines &= lines - 1) {
            const std::uint32_t before = near.present & ((lines & -lines) - 1);
            entries |= 1U << (kByteCounts[before & 0xFFU] + kByteCounts[before >> 8]);
        }
        return entries;
    }

    // Corners (on the board or not) at which the piece covers one of the cells at least.
    Bits CornersTouching(int piece, Bits cells) const { return CornersAround(cells, Mask(piece)); }

    Bits _occupied;
    Bits _reserved = 0;  // cells of the lines complete already
    Bits _base = 0;      // the board once they have cleared
    const Clearer& _clearer;
    Shape _shape;
    const PieceMask* const* _pieces;
    int _count;
    PieceSet _singles;  // the single cell (the pool may hold it once, as one distinct piece)
    PieceSet _all;
    int _maxCells = 0;  // the most cells of one piece
    PieceSet _gapped = 0;  // pieces with a gap in a row or column
    std::array<Bits, 16> _lines;  // the first _lineCount
    int _lineCount = 0;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
