/*
 * Deals three pieces by trying trios from three shuffled orders of the pool until one can be
 * placed completely on the board. RenewBlocks proposes the trios and IsAvaliable tests each by
 * recursion: place a piece, clear what became full, go on with the rest. Pieces reach the
 * recursion as pointers into a cache of converted grids that lives until the program ends.
 */
#include "reference/ReferenceDeal.h"

#include <algorithm>
#include <map>

#include "puzzle/Random.h"

namespace blocks::reference {

namespace {

int Width(const IntGrid& grid) { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }
int Height(const IntGrid& grid) { return static_cast<int>(grid.size()); }

// Only a piece's filled cells are tested, so its empty cells may hang over the right or bottom
// edge. Blocked cells (-1) refuse a piece just as occupied ones do.
bool CanInsert(const IntGrid& board, const IntGrid& piece, int x, int y) {
    if (x < 0 || y < 0) return false;
    for (int j = 0; j < Height(piece); ++j) {
        for (int i = 0; i < Width(piece); ++i) {
            if (piece[j][i] == 0) continue;
            if (x + i >= Width(board) || y + j >= Height(board)) return false;
            if (board[y + j][x + i] != 0) return false;
        }
    }
    return true;
}

void Insert(IntGrid& board, const IntGrid& piece, int x, int y) {
    for (int j = 0; j < Height(piece); ++j) {
        for (int i = 0; i < Width(piece); ++i) {
            if (piece[j][i] > 0) board[y + j][x + i] = piece[j][i];
        }
    }
}

void Collect(IntGrid& board) {
    std::vector<bool> columns(Width(board), true), rows(Height(board), true);
    for (int y = 0; y < Height(board); ++y) {
        for (int x = 0; x < Width(board); ++x) {
            if (board[y][x] == 0) columns[x] = rows[y] = false;
        }
    }
    // Full lines were all marked before this first clearing, so a full row and a full column that
    // cross both go.
    for (int x = 0; x < Width(board); ++x) {
        if (columns[x]) for (int y = 0; y < Height(board); ++y) board[y][x] = 0;
    }
    for (int y = 0; y < Height(board); ++y) {
        if (rows[y]) for (int x = 0; x < Width(board); ++x) board[y][x] = 0;
    }
}

// Visits the ring q cells in from the edge of an 8x8 board; for q = 2, k runs from 2 to 5. Corners
// are visited twice, so visit must tolerate repeats.
template <typename Visit>
void WalkQuad(int q, Visit&& visit) {
    for (int k = q; k <= 7 - q; ++k) {
        visit(q, k);
        visit(k, q);
        visit(7 - q, k);
        visit(k, 7 - q);
    }
}

void CollectQuad(IntGrid& board) {
    bool full[3];
    for (int q = 0; q < 3; ++q) {
        full[q] = true;
        WalkQuad(q, [&](int x, int y) {
            // A blocked cell (-1) also fails this test, so a ring containing one is never cleared.
            if (board[y][x] < 1) full[q] = false;
        });
    }
    for (int q = 0; q < 3; ++q) {
        if (full[q]) WalkQuad(q, [&](int x, int y) { board[y][x] = 0; });
    }
}

// Keyed by address and never refreshed, so a piece must keep its address and cells. Map nodes
// don't move on insertion, which keeps earlier references valid.
const IntGrid& Converted(const puzzle::Grid* piece) {
    static std::map<const puzzle::Grid*, IntGrid> cache;
    auto found = cache.find(piece);
    if (found == cache.end()) found = cache.emplace(piece, ToIntGrid(*piece)).first;
    return found->second;
}

std::vector<const IntGrid*> ConvertedList(const puzzle::PieceList& pieces) {
    std::vector<const IntGrid*> list;
    for (const puzzle::Grid* piece : pieces) list.push_back(&Converted(piece));
    return list;
}

}  // namespace

IntGrid ToIntGrid(const puzzle::Grid& grid) {
    IntGrid rows(grid.Rows(), std::vector<int>(grid.Columns()));
    for (int y = 0; y < grid.Rows(); ++y) {
        for (int x = 0; x < grid.Columns(); ++x) rows[y][x] = grid.At(x, y);
    }
    return rows;
}

bool IsAvaliable(const IntGrid& board, const std::vector<const IntGrid*>& pieces, puzzle::Shape shape) {
    if (pieces.empty()) return true;
    for (const IntGrid* piece : pieces) {
        std::vector<const IntGrid*> rest = pieces;
        // Removes one entry only, so a piece listed twice is still placed twice.
        rest.erase(std::find(rest.begin(), rest.end(), piece));
        for (int x = 0; x < Width(board); ++x) {
            for (int y = 0; y < Height(board); ++y) {
                if (!CanInsert(board, *piece, x, y)) continue;
                IntGrid copy = board;
                Insert(copy, *piece, x, y);
                if (shape == puzzle::Shape::QUAD) {
                    CollectQuad(copy);
                } else {
                    Collect(copy);
                }
                // Every piece gets a turn at going first, because a clear may open room for the
                // next one.
                if (IsAvaliable(copy, rest, shape)) return true;
            }
        }
    }
    return false;
}

bool IsAvaliable(const puzzle::Grid& board, const puzzle::PieceList& pieces, puzzle::Shape shape) {
    return IsAvaliable(ToIntGrid(board), ConvertedList(pieces), shape);
}

puzzle::PieceList RenewBlocks(const puzzle::Grid& board, puzzle::Shape shape, puzzle::PieceList& pool) {
    puzzle::ListExtension::Shuffle(pool);
    // A reference, not a copy: the caller's pool stays shuffled, and b starts from that order.
    const puzzle::PieceList& a = pool;
    puzzle::PieceList b = a;
    puzzle::ListExtension::Shuffle(b);
    puzzle::PieceList c = b;
    puzzle::ListExtension::Shuffle(c);
    IntGrid cells = ToIntGrid(board);
    for (const puzzle::Grid* first : a) {
        for (const puzzle::Grid* second : b) {
            for (const puzzle::Grid* third : c) {
                puzzle::PieceList candidate{first, second, third};
                if (!IsAvaliable(cells, ConvertedList(candidate), shape)) continue;
                int singles = 0;
                for (const puzzle::Grid* piece : candidate) singles += piece->At(0, 0) == 1 ? 1 : 0;
                // Two or more pieces with 1 in their top-left cell reject even a trio that fits.
                if (singles < 2) return candidate;
            }
        }
    }
    // No trio passed, so this one may not fit; the pool must not be empty.
    return {a[0], b[0], c[0]};
}

}  // namespace blocks::reference
