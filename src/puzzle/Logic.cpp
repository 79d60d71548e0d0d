/*
 * Works directly on the cells of a grid, where 0 is empty and a positive value is filled. A move
 * is tested, written, then cleared: the clearing functions first run their own fullness check and
 * hand its flags back to the caller. Dealing picks a pool by score and leaves the search for a
 * placeable triple to FastDeal, as does the full availability test.
 */
#include "puzzle/Logic.h"

#include "puzzle/FastDeal.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

namespace blocks::puzzle::Logic {

namespace {
constexpr int kLast = 7;  // the ring walk is defined on the 8 x 8 board

Flags AllTrue(int count) { return Flags(static_cast<size_t>(count), true); }

// Limits are inclusive and tested in ascending order: with 100, 150 and 180, score 100 still draws
// from Easy, 101 from Medium and 181 from Extreme.
PieceList PoolForScore(const MasterMode& mode, int score) {
    if (score <= mode.Easy) return Pattern::Easy();
    if (score <= mode.Medium) return Pattern::Medium();
    if (score <= mode.Hard) return Pattern::Hard();
    return Pattern::Extreme();
}
}  // namespace

std::int32_t GetValueAt(const Grid& grid, int x, int y) { return grid.At(x, y); }
std::int32_t GetValueAt(const Grid& grid, Position position) { return grid.At(position.x, position.y); }
void SetValueAt(Grid& grid, int x, int y, std::int32_t value) { grid.Set(x, y, value); }
void SetValueAt(Grid& grid, Position position, std::int32_t value) { grid.Set(position.x, position.y, value); }

bool CanInsert(const Grid& board, const Grid& piece, int x, int y) {
    if (x < 0 || y < 0) return false;
    for (int j = 0; j < Height(piece); ++j) {
        for (int i = 0; i < Width(piece); ++i) {
            if (piece.At(i, j) == 0) continue;
            // Must precede the board read, which throws outside the grid. Empty piece cells were
            // skipped above, so they may hang over the edge.
            if (x + i >= Width(board) || y + j >= Height(board)) return false;
            if (board.At(x + i, y + j) != 0) return false;
        }
    }
    return true;
}

void Insert(Grid& board, const Grid& piece, int x, int y) {
    for (int j = 0; j < Height(piece); ++j) {
        for (int i = 0; i < Width(piece); ++i) {
            // Zeros are skipped so that the gaps of an L piece don't erase blocks already on the
            // board.
            if (piece.At(i, j) > 0) board.Set(x + i, y + j, piece.At(i, j));
        }
    }
}

void BlocksInQuad(int q, const std::function<void(int x, int y)>& callback) {
    // Ring 2 runs k from 2 to 5: 16 calls for 12 distinct cells, so callbacks must tolerate
    // repeats.
    for (int k = q; k <= kLast - q; ++k) {
        callback(q, k);
        callback(k, q);
        callback(kLast - q, k);
        callback(k, kLast - q);
    }
}

void CheckFull(const Grid& board, Flags& colums, Flags& rows) {
    colums = AllTrue(Width(board));
    rows = AllTrue(Height(board));
    for (int y = 0; y < Height(board); ++y) {
        for (int x = 0; x < Width(board); ++x) {
            // One empty cell at (2, 5) rules out both column 2 and row 5. Any non-zero value
            // counts as filled here, whereas the ring check needs at least 1.
            if (board.At(x, y) == 0) {
                colums[x] = false;
                rows[y] = false;
            }
        }
    }
}

void CheckFullQuad(const Grid& board, Flags& quads) {
    quads = AllTrue(QUAD_BORDER);
    for (int q = 0; q < QUAD_BORDER; ++q) {
        BlocksInQuad(q, [&](int x, int y) {
            if (board.At(x, y) < 1) quads[q] = false;
        });
    }
}

void Collect(Grid& board, Flags& colums, Flags& rows) {
    // Both sets of flags are taken before anything is erased; otherwise clearing a full column
    // would break a full row crossing it.
    CheckFull(board, colums, rows);
    for (int x = 0; x < Width(board); ++x) {
        if (!colums[x]) continue;
        for (int y = 0; y < Height(board); ++y) board.Set(x, y, 0);
    }
    for (int y = 0; y < Height(board); ++y) {
        if (!rows[y]) continue;
        for (int x = 0; x < Width(board); ++x) board.Set(x, y, 0);
    }
}

void CollectQuad(Grid& board, Flags& quads) {
    CheckFullQuad(board, quads);
    for (int q = 0; q < QUAD_BORDER; ++q) {
        if (quads[q]) BlocksInQuad(q, [&](int x, int y) { board.Set(x, y, 0); });
    }
}

bool IsAvaliableNextPlay(const Grid& board, const PieceList& pieces, Shape /*shape*/) {
    // No pieces left counts as playable, so an empty list is not reported as out of moves.
    if (pieces.empty()) return true;
    for (const Grid* piece : pieces) {
        for (int x = 0; x < Width(board); ++x) {
            for (int y = 0; y < Height(board); ++y) {
                if (CanInsert(board, *piece, x, y)) return true;
            }
        }
    }
    return false;
}

bool IsAvaliable(const Grid& board, const PieceList& pieces, Shape shape) {
    return FastDeal::CanPlaceAll(board, pieces, shape);
}

PieceList Renew(const LattisGame& game) {
    PieceList pool = PoolForScore(game.masterMode, game.score);
    PieceList deal = RenewBlocks(game.board.values, game.masterMode.Shape, pool);
    // RenewBlocks has already shuffled the pool; this second shuffle mixes only the order of the
    // chosen pieces.
    ListExtension::Shuffle(deal);
    return deal;
}

PieceList RenewBlocks(const Grid& board, Shape shape, PieceList& pool) {
    return FastDeal::RenewBlocks(board, shape, pool);
}

}  // namespace blocks::puzzle::Logic
