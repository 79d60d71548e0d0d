#pragma once
// What one piece's clear leaves: the boards each of its clearing places leaves, kept with
// their lines, and whether a pair can then be placed on such a board.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>
#include <cstdint>

#include "puzzle/deal/PlacementTables.h"

namespace blocks::puzzle::FastDeal {

namespace {

class ClearedBoards : public PlacementTables {
protected:
    using PlacementTables::PlacementTables;

    // Whether `first` clears by itself and the other two can then be placed.
    bool FirstClearsWith(int first, int second, int third) {
        return AnyClearedBoard(first, [&](Bits board, const auto& linesOf, const auto& roomOf, int) {
            return PairFits(board, second, third, linesOf, roomOf);
        });
    }

    // Whether visit(board, linesOf, roomOf, kept) holds for a board one of the piece's clearing
    // placements leaves; linesOf() gives the board's lines, kept with the board while the table
    // has room, roomOf(piece) LinesMakingRoom, and `kept` the board's place in the table or -1.
    template <class Visit>
    bool AnyClearedBoard(int first, Visit&& visit) {
        const int start = ClearedBoardsOf(first);
        int index = start;
        NearLines near;  // only once the table is full
        for (Bits corners = Clearing(first); corners != 0; corners &= corners - 1, ++index) {
            const Bits board = start >= 0 ? ClearedBoard(index, first, Lowest(corners))
                                          : _clearer.Apply(Placed(_occupied, first, Lowest(corners)));
            const auto linesOf = [&]() -> const NearLines& {
                if (start >= 0) return ClearedLines(index);
                FindNearLines(board, near);
                return near;
            };
            const auto roomOf = [&](int piece) { return LinesMakingRoom(board, piece); };
            if (visit(board, linesOf, roomOf, start >= 0 ? index : -1)) return true;
        }
        return false;
    }

    // The boards the first piece's clearing placements leave, each with its lines once a pair
    // needs them, kept: triples one by one meet the same boards again and again. A piece gets
    // one entry per clearing placement; the index of its first, or -1 once the table is full.
    int ClearedBoardsOf(int piece) {
        int& start = _clearedStart[static_cast<size_t>(piece)];
        if (Has(_clearedKnown, piece)) return start;
        _clearedKnown |= 1U << piece;
        const int count = CountOf(Clearing(piece));
        if (_clearedCount + count > kClearedBoards) return start = -1;
        start = _clearedCount;
        _clearedCount += count;
        return start;
    }
    Bits ClearedBoard(int index, int piece, int corner) {
        const std::uint64_t bit = std::uint64_t{1} << index;
        if ((_clearedBoardKnown & bit) == 0) {
            _clearedBoards[static_cast<size_t>(index)] = _clearer.Apply(Placed(_occupied, piece, corner));
            _clearedBoardKnown |= bit;
        }
        return _clearedBoards[static_cast<size_t>(index)];
    }
    const NearLines& ClearedLines(int index) {
        const std::uint64_t bit = std::uint64_t{1} << index;
        if ((_clearedLinesKnown & bit) == 0) {
            FindNearLines(_clearedBoards[static_cast<size_t>(index)], _clearedLines[static_cast<size_t>(index)]);
            _clearedLinesKnown |= bit;
        }
        return _clearedLines[static_cast<size_t>(index)];
    }
    static constexpr int kClearedBoards = 64;

    // Both placed on `board` in one order or the other; `linesOf()` gives the board's lines and
    // `roomOf(piece)` LinesMakingRoom for one of them.
    template <class LinesOf, class RoomOf>
    bool PairFits(Bits board, int a, int b, LinesOf&& linesOf, RoomOf&& roomOf) const {
        const Bits aCorners = FreeCorners(board, Mask(a));
        const Bits bCorners = FreeCorners(board, Mask(b));
        if (aCorners != 0 && bCorners != 0) {
            for (Bits corners = aCorners; corners != 0; corners &= corners - 1) {
                if (Fits(Placed(board, a, Lowest(corners)), b)) return true;
            }
        }
        if (aCorners == 0 && bCorners == 0) return false;
        // Which clears could make room for the other, before the board's lines are needed.
        const auto roomFor = [&](int piece, Bits corners, int clearing) {
            return Mask(clearing).gapped || corners != 0 ? ~0U : roomOf(piece);
        };
        const std::uint32_t roomForB = aCorners != 0 ? roomFor(b, bCorners, a) : 0U;
        const std::uint32_t roomForA = a != b && bCorners != 0 ? roomFor(a, aCorners, b) : 0U;
        if (roomForA == 0 && roomForB == 0) return false;
        const NearLines& near = linesOf();
        return (roomForB != 0 && ClearsForOther(board, near, a, aCorners, b, EntriesOf(near, roomForB))) ||
               (roomForA != 0 && ClearsForOther(board, near, b, bCorners, a, EntriesOf(near, roomForA)));
    }

    // roomLines: for an `other` that fits nowhere on the board yet, LinesMakingRoom for it as
    // near's entries.
    bool ClearsForOther(Bits board, const NearLines& near, int piece, Bits corners, int other, std::uint32_t roomLines) const {
        const std::uint32_t lines = Mask(piece).gapped ? ~0U : roomLines;
        if (lines == 0) return false;
        for (Bits clearing = ClearingCorners(near, piece, corners, lines); clearing != 0; clearing &= clearing - 1) {
            if (Fits(_clearer.Apply(Placed(board, piece, Lowest(clearing))), other)) return true;
        }
        return false;
    }

private:
    std::array<int, kMaxDistinct> _clearedStart;  // see ClearedBoardsOf
    PieceSet _clearedKnown = 0;
    std::array<Bits, kClearedBoards> _clearedBoards;
    std::array<NearLines, kClearedBoards> _clearedLines;
    std::uint64_t _clearedBoardKnown = 0;
    std::uint64_t _clearedLinesKnown = 0;
    int _clearedCount = 0;
};

}  // namespace

}  // namespace blocks::puzzle::FastDeal
