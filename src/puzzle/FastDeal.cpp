// The dealer: draws the three orders of the pool exactly as the plain scan does, numbers the
// pool's distinct pieces, and asks the triple search (puzzle/deal/) for the first acceptable
// triple in the scan's order. docs/dealer.md tells how the search works.
#include "puzzle/FastDeal.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "puzzle/deal/Bits.h"
#include "puzzle/deal/Pieces.h"
#include "puzzle/deal/Sets.h"
#include "puzzle/deal/TripleSearch.h"

namespace blocks::puzzle::FastDeal {

PieceMask BuildMask(const Grid& piece) {
    PieceMask mask;
    mask.single = Pattern::IsSingleCell(piece);
    int right = 0;
    int bottom = 0;
    for (int j = 0; j < piece.Rows(); ++j) {
        for (int i = 0; i < piece.Columns(); ++i) {
            if (piece.At(i, j) == 0) continue;
            right = std::max(right, i);
            bottom = std::max(bottom, j);
            if (i < kSide && j < kSide) {
                const int offset = j * kSide + i;
                mask.cells |= Bits{1} << offset;
                mask.mirror |= Bits{1} << (63 - offset);
                mask.offsets[mask.count++] = static_cast<std::uint8_t>(offset);
            }
        }
    }
    mask.width = right + 1;
    mask.height = bottom + 1;
    mask.rectangle = mask.count == mask.width * mask.height && mask.width <= kSide && mask.height <= kSide;
    // Each row's (column's) filled cells: the most in one, and whether they form one run.
    const auto addLine = [&piece, &mask](int index, bool row, int& most, std::uint16_t& runs) {
        unsigned cells = 0;  // as bits along the line
        int count = 0;
        for (int k = 0; k < (row ? piece.Columns() : piece.Rows()); ++k) {
            if ((row ? piece.At(k, index) : piece.At(index, k)) == 0) continue;
            cells |= k < kSide ? 1U << k : 0U;
            ++count;
        }
        most = std::max(most, count);
        if (cells == 0) return;
        cells >>= __builtin_ctz(cells);
        if ((cells & (cells + 1)) == 0) {
            runs |= static_cast<std::uint16_t>(1U << std::min(count, 15));
        } else {
            mask.gapped = true;
        }
    };
    for (int j = 0; j < piece.Rows(); ++j) addLine(j, true, mask.rowCells, mask.rowRuns);
    for (int i = 0; i < piece.Columns(); ++i) addLine(i, false, mask.columnCells, mask.columnRuns);
    if (right >= kSide || bottom >= kSide) return mask;  // fits nowhere: corners stay empty
    for (int y = 0; y + bottom < kSide; ++y) {
        for (int x = 0; x + right < kSide; ++x) mask.corners |= Bit(x, y);
    }
    return mask;
}

namespace {

// Depth-first search over every order of the remaining pieces.
bool SearchAll(Bits occupied, std::vector<const PieceMask*>& rest, size_t count, const Clearer& clearer) {
    if (count == 0) return true;
    for (size_t i = 0; i < count; ++i) {
        std::swap(rest[i], rest[count - 1]);
        const PieceMask& piece = *rest[count - 1];
        bool placed = false;
        for (Bits corners = FreeCorners(occupied, piece); corners != 0 && !placed; corners &= corners - 1) {
            Bits after = clearer.Apply(occupied | (piece.cells << Lowest(corners)));
            placed = SearchAll(after, rest, count - 1, clearer);
        }
        std::swap(rest[i], rest[count - 1]);
        if (placed) return true;
    }
    return false;
}

bool Acceptable(const PieceList& triple, const Grid& board, Shape shape) {
    int singles = 0;
    for (const Grid* piece : triple) singles += Pattern::IsSingleCell(*piece) ? 1 : 0;
    return singles < 2 && CanPlaceAll(board, triple, shape);
}

}  // namespace

PieceList RenewBlocksOneByOne(const Grid& board, Shape shape, PieceList& pool) {
    ListExtension::Shuffle(pool);
    const PieceList& a = pool;
    PieceList b = a;
    ListExtension::Shuffle(b);
    PieceList c = b;
    ListExtension::Shuffle(c);
    for (const Grid* first : a) {
        for (const Grid* second : b) {
            for (const Grid* third : c) {
                PieceList triple{first, second, third};
                if (Acceptable(triple, board, shape)) return triple;
            }
        }
    }
    return {a[0], b[0], c[0]};
}

namespace {

int IndexOf(const Grid* piece, const std::array<const Grid*, kMaxDistinct>& distinct, int count) {
    int index = 0;
    while (index < count && distinct[static_cast<size_t>(index)] != piece) ++index;
    return index;
}

}  // namespace

const PieceMask* CatalogueMask(const Grid& piece) {
    const CatalogueTable& catalogue = Catalogue();
    const int slot = catalogue.Find(&piece);
    return slot >= 0 ? &catalogue.MaskAt(slot) : nullptr;
}

const PieceMask& MaskOf(const Grid& piece, PieceMask& scratch) {
    if (const PieceMask* mask = CatalogueMask(piece)) return *mask;
    scratch = BuildMask(piece);
    return scratch;
}

Clearer::Clearer(const Grid& board, Shape shape) : Clearer(BlockedCells(board), shape) {}

Clearer::Clearer(Bits blocked, Shape shape) : _shape(shape) {
    for (int q = 0; q < 3; ++q) {
        // A ring counts as complete only when every cell holds a piece, so a blocked cell on it
        // keeps it from clearing; nothing else ever empties a blocked cell on a ring board.
        _clearableRings[q] = (Rings()[q] & blocked) == 0 ? Rings()[q] : 0;
    }
}

int Clearer::CountComplete(Bits occupied) const {
    if (_shape == Shape::QUAD) {
        int rings = 0;
        for (Bits ring : _clearableRings) rings += ring != 0 && (occupied & ring) == ring ? 1 : 0;
        return rings;
    }
    return __builtin_popcountll(CompleteRows(occupied)) + __builtin_popcountll(CompleteColumns(occupied));
}

int Clearer::Lines(std::array<Bits, 16>& lines) const {
    int count = 0;
    if (_shape == Shape::QUAD) {
        for (Bits ring : _clearableRings) {
            if (ring != 0) lines[static_cast<size_t>(count++)] = ring;
        }
        return count;
    }
    for (int i = 0; i < kSide; ++i) {
        lines[static_cast<size_t>(count++)] = kRowZero << (i * kSide);
        lines[static_cast<size_t>(count++)] = kColumnZero << i;
    }
    return count;
}

Bits Occupied(const Grid& board) {
    Bits occupied = 0;
    Bits blocked = 0;
    BoardBits(board, occupied, blocked);
    return occupied;
}

bool CanPlaceAll(const Grid& board, const PieceList& pieces, Shape shape) {
    Bits occupied = Occupied(board);
    Clearer clearer(board, shape);
    std::vector<PieceMask> scratch(pieces.size());
    std::vector<const PieceMask*> masks;
    masks.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) masks.push_back(&MaskOf(*pieces[i], scratch[i]));
    return SearchAll(occupied, masks, masks.size(), clearer);
}

PieceList RenewBlocks(const Grid& board, Shape shape, PieceList& pool) {
    if (pool.empty()) throw std::invalid_argument("the dealer needs a non-empty pool");
    const int size = static_cast<int>(pool.size());
    if (size > kMaxPool) return RenewBlocksOneByOne(board, shape, pool);
    // Distinct pieces numbered as the pool first holds them; catalogue pieces found by their slot.
    // Only the first `count` entries of these tables are ever read.
    const CatalogueTable& catalogue = Catalogue();
    std::array<std::int8_t, CatalogueTable::kSlots> idOfSlot;
    idOfSlot.fill(-1);
    std::array<const Grid*, kMaxDistinct> distinct;
    std::array<int, kMaxDistinct> slotOf;  // or -1 outside the catalogue
    int count = 0;
    std::array<const Grid*, kMaxPool> pieceAt;  // the pool as it came
    std::array<std::uint8_t, kMaxPool> idAt;
    for (int i = 0; i < size; ++i) {
        const Grid* piece = pool[static_cast<size_t>(i)];
        const int slot = catalogue.Find(piece);
        int id = slot >= 0 ? idOfSlot[static_cast<size_t>(slot)] : IndexOf(piece, distinct, count);
        if (id < 0 || id == count) {
            if (count == kMaxDistinct) return RenewBlocksOneByOne(board, shape, pool);
            id = count++;
            distinct[static_cast<size_t>(id)] = piece;
            slotOf[static_cast<size_t>(id)] = slot;
            if (slot >= 0) idOfSlot[static_cast<size_t>(slot)] = static_cast<std::int8_t>(id);
        }
        pieceAt[static_cast<size_t>(i)] = piece;
        idAt[static_cast<size_t>(i)] = static_cast<std::uint8_t>(id);
    }

    // The three orders, drawn exactly as the plain dealer draws them, as positions in the pool
    // as it came: bytes are cheaper to swap and copy than pointers.
    std::array<std::uint8_t, kMaxPool> a;
    for (int i = 0; i < size; ++i) a[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    ListExtension::Shuffle(a, size);
    for (int i = 0; i < size; ++i) pool[static_cast<size_t>(i)] = pieceAt[a[static_cast<size_t>(i)]];
    std::array<std::uint8_t, kMaxPool> b = a;
    ListExtension::Shuffle(b, size);
    std::array<std::uint8_t, kMaxPool> c = b;
    ListExtension::Shuffle(c, size);

    // Distinct pieces numbered by their first place in C: for a first and second piece, the
    // lowest acceptable third is the one C reaches first.
    std::array<int, kMaxDistinct> rank;
    std::fill_n(rank.begin(), count, -1);
    std::array<const Grid*, kMaxDistinct> ranked;
    std::array<const PieceMask*, kMaxDistinct> masks;
    std::vector<PieceMask> scratch;  // only for grids outside the catalogue
    PieceSet singles = 0;
    for (int k = 0, next = 0; k < size; ++k) {
        const int id = idAt[c[static_cast<size_t>(k)]];
        if (rank[static_cast<size_t>(id)] >= 0) continue;
        rank[static_cast<size_t>(id)] = next;
        ranked[static_cast<size_t>(next)] = distinct[static_cast<size_t>(id)];
        const int slot = slotOf[static_cast<size_t>(id)];
        const PieceMask* mask = slot >= 0 ? &catalogue.MaskAt(slot) : nullptr;
        if (mask == nullptr) {
            if (scratch.empty()) scratch.reserve(static_cast<size_t>(count));
            mask = &scratch.emplace_back(BuildMask(*distinct[static_cast<size_t>(id)]));
        }
        masks[static_cast<size_t>(next)] = mask;
        if (mask->single) singles |= 1U << next;
        ++next;
    }

    Bits occupied = 0;
    Bits blocked = 0;
    BoardBits(board, occupied, blocked);
    const Clearer clearer(blocked, shape);
    TripleSearch search({occupied, clearer, shape, masks.data(), count, singles});
    const auto rankAt = [&](std::uint8_t position) { return rank[static_cast<size_t>(idAt[position])]; };
    const int rows = search.NoneFits() ? 0 : size;
    for (int i = 0; i < rows; ++i) {
        const std::uint8_t first = a[static_cast<size_t>(i)];
        if (search.NoneWith(rankAt(first))) continue;
        for (int j = 0; j < size; ++j) {
            const std::uint8_t second = b[static_cast<size_t>(j)];
            const int z = search.FirstAcceptable(rankAt(first), rankAt(second));
            if (z >= 0) return {pieceAt[first], pieceAt[second], ranked[static_cast<size_t>(z)]};
        }
    }
    return {pieceAt[a[0]], pieceAt[b[0]], pieceAt[c[0]]};
}

}  // namespace blocks::puzzle::FastDeal
