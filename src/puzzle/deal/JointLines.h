#pragma once
// Lines (or rings) two pieces complete together: which lines can, which pieces are partners
// on a line, and the boards a pair's joint clear leaves.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstdint>

#include "puzzle/deal/FreeingSets.h"

namespace blocks::puzzle::FastDeal {

namespace {

class JointLines : public FreeingSetSearch {
protected:
    using FreeingSetSearch::FreeingSetSearch;

    enum class LineKind { Row, Column, Ring };
    // Clearer::Lines gives a board's rows and columns in turn, or its rings.
    LineKind KindOf(int line) const {
        return _shape == Shape::QUAD ? LineKind::Ring : line % 2 == 0 ? LineKind::Row : LineKind::Column;
    }
    struct JointLine {
        Bits empty;  // two or more cells
        int count;
        LineKind kind;
        int line;        // in _lines
        unsigned cells;  // the empty cells as a row's or column's byte (rows and columns only)
        int runs;        // how many runs of empty cells the byte holds,
        int firstRun;    // and the lengths of the first two
        int secondRun;
    };
    static JointLine JointLineOf(Bits empty, int count, LineKind kind, int line, unsigned cells) {
        JointLine joint{empty, count, kind, line, cells, 0, 0, 0};
        for (unsigned rest = cells; rest != 0; ++joint.runs) {
            rest >>= __builtin_ctz(rest);
            const int length = __builtin_ctz(~rest);
            (joint.runs == 0 ? joint.firstRun : joint.secondRun) = joint.runs < 2 ? length : 0;
            rest >>= length;
        }
        return joint;
    }
    // How many of a line's cells a piece can cover at one placement.
    int CellsOn(LineKind kind, int piece) const {
        const PieceMask& mask = Mask(piece);
        return kind == LineKind::Row ? mask.rowCells : kind == LineKind::Column ? mask.columnCells : mask.count;
    }
    bool CanCompleteTogether(const JointLine& line, int first, int second) const {
        return line.count <= CellsOn(line.kind, first) + CellsOn(line.kind, second);
    }
    // The pieces among some that can complete a joint line together with `piece`. On a row or
    // column each piece's cells there are one of its rows (columns), landing on empty cells
    // only, so two pieces without gaps split the line's empty cells between them: one covers a
    // run of a one-run line and the other the rest, also one run, or each covers one run of a
    // two-run line; no pair completes a line of more runs. That also gives both enough cells.
    // Pieces with gaps, and rings, are held to the number of cells alone.
    PieceSet PartnersOn(const JointLine& line, int piece, PieceSet among) const {
        if (line.kind == LineKind::Ring) {
            const int cells = line.count - Mask(piece).count;
            return among & (cells <= 0 ? _all : cells > _withCellsMost ? 0U : _withCells[static_cast<size_t>(cells)]);
        }
        PieceSet partners = 0;
        PieceSet byCells = among;
        if (!Mask(piece).gapped) {
            partners = RunPartners(line, piece) & among & ~_gapped;
            byCells = among & _gapped;
        }
        for (; byCells != 0; byCells &= byCells - 1) {
            if (CanCompleteTogether(line, piece, Lowest(byCells))) partners |= 1U << Lowest(byCells);
        }
        return partners;
    }
    // The same for one pair, without walking a set.
    bool ArePartnersOn(const JointLine& line, int piece, int other) const {
        if (!CanCompleteTogether(line, piece, other)) return false;
        return line.kind == LineKind::Ring || Has(_gapped, piece) || Has(_gapped, other) || Has(RunPartners(line, piece), other);
    }
    // The pieces with the runs that complete a row or column's runs together with the piece's.
    PieceSet RunPartners(const JointLine& line, int piece) const {
        const bool row = line.kind == LineKind::Row;
        const auto& withRun = row ? _withRowRun : _withColumnRun;
        const unsigned runs = row ? Mask(piece).rowRuns : Mask(piece).columnRuns;
        PieceSet partners = 0;
        if (line.runs == 1) {
            for (unsigned lengths = runs & ((1U << line.count) - 1); lengths != 0; lengths &= lengths - 1) {
                partners |= withRun[static_cast<size_t>(line.count - __builtin_ctz(lengths))];
            }
        } else if (line.runs == 2) {
            partners = (((runs >> line.firstRun) & 1U) != 0 ? withRun[static_cast<size_t>(line.secondRun)] : 0U) |
                       (((runs >> line.secondRun) & 1U) != 0 ? withRun[static_cast<size_t>(line.firstRun)] : 0U);
        }
        return partners;
    }

    void FindJointLines() {
        if (_jointKnown) return;
        _jointKnown = true;
        // Rows and columns go by their runs, rings by their cells alone.
        if (_shape == Shape::QUAD) {
            // No piece holds more than _maxCells: the table stops there.
            _withCellsMost = std::min(_maxCells, kMostCells);
            std::fill_n(_withCells.begin(), _withCellsMost + 1, 0U);
            for (int piece = 0; piece < _count; ++piece) _withCells[static_cast<size_t>(std::min(Mask(piece).count, _withCellsMost))] |= 1U << piece;
            for (int cells = _withCellsMost - 1; cells >= 0; --cells) _withCells[static_cast<size_t>(cells)] |= _withCells[static_cast<size_t>(cells + 1)];
        } else {
            for (int piece = 0; piece < _count; ++piece) {
                for (unsigned lengths = Mask(piece).rowRuns; lengths != 0; lengths &= lengths - 1) {
                    _withRowRun[static_cast<size_t>(__builtin_ctz(lengths))] |= 1U << piece;
                }
                for (unsigned lengths = Mask(piece).columnRuns; lengths != 0; lengths &= lengths - 1) {
                    _withColumnRun[static_cast<size_t>(__builtin_ctz(lengths))] |= 1U << piece;
                }
            }
        }
        for (int l = 0; l < _lineCount; ++l) {
            const Bits empty = _lines[static_cast<size_t>(l)] & ~_base;
            if ((empty & (empty - 1)) == 0) continue;
            _jointLines[static_cast<size_t>(_jointCount++)] =
                JointLineOf(empty, CountOf(empty), KindOf(l), l, _shape == Shape::QUAD ? 0U : LineByte(l, empty));
        }
    }

    // The same for one of the joint lines, kept: triples one by one ask again and again.
    Bits TouchingLine(int joint, int piece) {
        PieceSet& known = _touchingKnown[static_cast<size_t>(joint)];
        Bits& touching = _touching[static_cast<size_t>(joint)][static_cast<size_t>(piece)];
        if (!Has(known, piece)) {
            touching = Touching(_jointLines[static_cast<size_t>(joint)].empty, piece);
            known |= 1U << piece;
        }
        return touching;
    }

    // visit(board) for each board a joint clear of the pair leaves, until it returns true.
    template <class Visit>
    void ForEachJointBoard(int first, int second, Visit&& visit) {
        // The second goes where the board was empty too, so both must fit on it now.
        if (Corners(first) == 0 || BaseCorners(second) == 0) return;
        FindJointLines();
        const Extent reach = ReachOf(second);
        for (int l = 0; l < _jointCount; ++l) {
            const JointLine& line = _jointLines[static_cast<size_t>(l)];
            if (!ArePartnersOn(line, first, second)) continue;
            for (Bits corners = TouchingLine(l, first); corners != 0; corners &= corners - 1) {
                const Bits board = Placed(_base, first, Lowest(corners));
                if (!Reaches(line.line, line.empty & ~board, reach)) continue;
                for (Bits seconds = SecondsCompleting(board, second, line.empty); seconds != 0; seconds &= seconds - 1) {
                    if (visit(_clearer.Apply(Placed(board, second, Lowest(seconds))))) return;
                }
            }
        }
    }

    // Whether a piece of that reach might cover the rest of a line's empty cells: a ring's rest
    // is only counted, its bounding box costs more than the search it would save.
    bool Reaches(int line, Bits rest, const Extent& reach) const {
        return _shape == Shape::QUAD ? CountOf(rest) <= reach.count : LineExtent(line, rest).Within(reach);
    }
    // Placements of `piece` on `board` that cover the rest of a line's empty cells.
    Bits SecondsCompleting(Bits board, int piece, Bits lineEmpty) const {
        const Bits covering = Covering(piece, lineEmpty & ~board, Mask(piece).corners);
        return covering != 0 ? covering & FreeCorners(board, Mask(piece)) : 0;
    }


    // On the ring board, [c]: the pieces of c cells or more, up to the outer ring's 28 cells
    // (a pool's own pieces may hold that many).
    static constexpr int kMostCells = 28;
    std::array<PieceSet, kMostCells + 1> _withCells;  // the first _withCellsMost + 1
    int _withCellsMost = 0;
    // Bit l of PieceMask::rowRuns (columnRuns) set: the pieces with a row (column) that is one run of l.
    std::array<PieceSet, 16> _withRowRun{};
    std::array<PieceSet, 16> _withColumnRun{};
    std::array<JointLine, 16> _jointLines;  // the first _jointCount: the lines with two or more empty cells once complete ones clear
    std::array<std::array<Bits, kMaxDistinct>, 16> _touching;  // see TouchingLine
    std::array<PieceSet, 16> _touchingKnown{};
    int _jointCount = 0;
    bool _jointKnown = false;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
