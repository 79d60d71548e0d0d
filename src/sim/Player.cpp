/*
 * Picks a move by trying every free position of every piece on an 8x8 board packed into 64 bits,
 * where cell (x, y) is bit 8 * y + x. Each placement is rated by the lines it completes and the
 * holes left after they are cleared, and the best rating so far is kept.
 */
#include "sim/Player.h"

#include <bit>
#include <limits>

#include "puzzle/FastDeal.h"

namespace blocks::sim {

namespace {

using puzzle::FastDeal::Bits;

constexpr Bits kColumn0 = 0x0101010101010101ULL;
constexpr Bits kColumn7 = kColumn0 << 7;
constexpr Bits kRow0 = 0xFFULL;
constexpr Bits kRow7 = kRow0 << 56;

// Empty cells whose four neighbours are all filled or off the board.
int IsolatedHoles(Bits occupied) {
    // Shifting wraps bits from one edge column into the other, but that edge is filled in by the
    // column mask anyway, as cells off the board count as filled.
    Bits leftFilled = (occupied << 1) | kColumn0;
    Bits rightFilled = (occupied >> 1) | kColumn7;
    Bits upFilled = (occupied << 8) | kRow0;
    Bits downFilled = (occupied >> 8) | kRow7;
    return std::popcount(~occupied & leftFilled & rightFilled & upFilled & downFilled);
}

// The defaults lose to any real placement, since even clearing nothing gives 0 against -1.
struct Rating {
    int cleared = -1;
    int holes = std::numeric_limits<int>::max();
    bool BetterThan(const Rating& other) const {
        return cleared != other.cleared ? cleared > other.cleared : holes < other.holes;
    }
};

}  // namespace

std::optional<Move> ChooseMove(const puzzle::LattisGame& game) {
    std::vector<const puzzle::Grid*> slots;
    for (const puzzle::NextGeometric& piece : game.nextGeometrics) {
        // An empty slot keeps its place as nullptr, so that the index in the returned move is
        // still the game's slot number.
        slots.push_back(piece.removed || piece.values.Empty() ? nullptr : &piece.values);
    }
    return ChooseMove(game.board.values, game.masterMode.Shape, slots);
}

std::optional<Move> ChooseMove(const puzzle::Grid& board, puzzle::Shape shape, const std::vector<const puzzle::Grid*>& slots) {
    const Bits occupied = puzzle::FastDeal::Occupied(board);
    const puzzle::FastDeal::Clearer clearer(board, shape);
    std::optional<Move> best;
    Rating bestRating;
    for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
        const puzzle::Grid* piece = slots[static_cast<size_t>(slot)];
        if (piece == nullptr) continue;
        puzzle::FastDeal::PieceMask scratch;
        const auto& mask = puzzle::FastDeal::MaskOf(*piece, scratch);
        // Clearing the lowest set bit each time visits the corners row by row; corner 19 is x 3, y
        // 2.
        for (Bits corners = puzzle::FastDeal::FreeCorners(occupied, mask); corners != 0; corners &= corners - 1) {
            const int corner = std::countr_zero(corners);
            const Bits placed = occupied | (mask.cells << corner);
            const Rating rating{clearer.CountComplete(placed), IsolatedHoles(clearer.Apply(placed))};
            // Only a strictly better rating replaces the best, so the earliest of equals wins.
            if (rating.BetterThan(bestRating)) {
                bestRating = rating;
                best = Move{slot, corner % 8, corner / 8};
            }
        }
    }
    return best;
}

}  // namespace blocks::sim
