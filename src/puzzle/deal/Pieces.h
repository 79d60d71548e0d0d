#pragma once
// Where a piece's cells land: all its cells over many places at once, the places that touch
// some cells; and the catalogue's masks, built once and found by the grid's address.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <array>
#include <cstddef>
#include <cstdint>

#include "puzzle/FastDeal.h"
#include "puzzle/Pattern.h"
#include "puzzle/deal/Bits.h"

namespace blocks::puzzle::FastDeal {

namespace {

// Every cell the piece covers at one of the corners. A rectangle at three corners or more
// spreads along its rows and columns instead (its corners keep it on the board: nothing wraps).
Bits CellsAt(Bits corners, const PieceMask& piece) {
    const Bits beyondTwo = corners & (corners - 1) & ((corners & (corners - 1)) - 1);
    if (piece.rectangle && beyondTwo != 0) return Spread(Spread(corners, piece.width, 1), piece.height, kSide);
    Bits cells = 0;
    for (; corners != 0; corners &= corners - 1) cells |= piece.cells << Lowest(corners);
    return cells;
}

// Corners at which the piece covers one of the cells at least: the cells less each of the
// piece's offsets, or a rectangle spread back along its rows and columns (a row's first cells
// land at the end of the row before, past the last corner).
Bits CornersAround(Bits cells, const PieceMask& piece) {
    if (piece.rectangle) return Spread<true>(Spread<true>(cells, piece.width, 1), piece.height, kSide) & piece.corners;
    Bits corners = 0;
    for (int i = 0; i < piece.count; ++i) corners |= cells >> piece.offsets[static_cast<size_t>(i)];
    return corners & piece.corners;
}

// The catalogue's masks by grid address, open addressing: a deal looks up every pool piece.
class CatalogueTable {
public:
    CatalogueTable() {
        for (const Grid* grid : Pattern::All()) {
            size_t slot = SlotOf(grid);
            while (_grids[slot] != nullptr) slot = (slot + 1) % kSlots;
            _grids[slot] = grid;
            _masks[slot] = BuildMask(*grid);
        }
    }
    static constexpr size_t kSlots = 64;
    // The grid's slot, or -1 for a grid outside the catalogue.
    int Find(const Grid* grid) const {
        for (size_t slot = SlotOf(grid); _grids[slot] != nullptr; slot = (slot + 1) % kSlots) {
            if (_grids[slot] == grid) return static_cast<int>(slot);
        }
        return -1;
    }
    const PieceMask& MaskAt(int slot) const { return _masks[static_cast<size_t>(slot)]; }

private:
    static size_t SlotOf(const Grid* grid) {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(grid) >> 3) * 0x9E3779B97F4A7C15ULL >> 58);
    }
    std::array<const Grid*, kSlots> _grids{};
    std::array<PieceMask, kSlots> _masks{};
};

const CatalogueTable& Catalogue() {
    static const CatalogueTable table;
    return table;
}

}  // namespace

}  // namespace blocks::puzzle::FastDeal
