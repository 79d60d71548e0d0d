/*
 * Reports which columns, rows and rings of a grid are full, reading the cells as they stand. The
 * plural functions run the single test on each line and return one flag per index, and the ring
 * test takes its cells from the shared quadMap.
 */
#include "puzzle/BlockExtension.h"

namespace blocks::puzzle::BlockExtension {

bool PredictFullColumn(const Grid& grid, int x) {
    for (int y = 0; y < Logic::Height(grid); ++y) {
        // Any value but 0 counts as filled, negative ones included.
        if (grid.At(x, y) == 0) return false;
    }
    return true;
}

bool PredictFullRow(const Grid& grid, int y) {
    for (int x = 0; x < Logic::Width(grid); ++x) {
        if (grid.At(x, y) == 0) return false;
    }
    return true;
}

bool PredictFullQuad(const Grid& grid, int q) {
    // A ring number outside the table makes at() throw std::out_of_range.
    for (const Position& cell : quadMap().at(static_cast<size_t>(q))) {
        if (grid.At(cell.x, cell.y) == 0) return false;
    }
    return true;
}

Flags PredictFullColumns(const Grid& grid) {
    Flags flags(static_cast<size_t>(Logic::Width(grid)));
    for (int x = 0; x < Logic::Width(grid); ++x) flags[x] = PredictFullColumn(grid, x);
    return flags;
}

Flags PredictFullRows(const Grid& grid) {
    Flags flags(static_cast<size_t>(Logic::Height(grid)));
    for (int y = 0; y < Logic::Height(grid); ++y) flags[y] = PredictFullRow(grid, y);
    return flags;
}

Flags PredictFullQuads(const Grid& grid) {
    Flags flags(QUAD_BORDER);
    for (int q = 0; q < QUAD_BORDER; ++q) flags[q] = PredictFullQuad(grid, q);
    return flags;
}

const std::array<std::vector<Position>, QUAD_BORDER>& quadMap() {
    // Built on the first call, which the language makes safe across threads; the returned
    // reference stays valid until the program's statics are destroyed.
    static const auto map = [] {
        std::array<std::vector<Position>, QUAD_BORDER> rings;
        for (int q = 0; q < QUAD_BORDER; ++q) {
            Logic::BlocksInQuad(q, [&](int x, int y) { rings[q].push_back({x, y}); });
        }
        return rings;
    }();
    return map;
}

}  // namespace blocks::puzzle::BlockExtension
