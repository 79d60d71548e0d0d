#pragma once
// The board as a 64-bit set, bit y * 8 + x for cell (x, y): counting, rows and columns as
// bytes, the transpose, spreading along rows and columns; and the board's rings.
// Included by FastDeal.cpp alone: the dealer is one translation unit, so that the optimiser
// sees the whole search at once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "puzzle/FastDeal.h"
#include "puzzle/Logic.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blocks::puzzle::FastDeal {

namespace {

constexpr int kSide = 8;

constexpr Bits Bit(int x, int y) { return Bits{1} << (y * kSide + x); }

int Lowest(Bits bits) { return __builtin_ctzll(bits); }
// Each byte's count of set bits, in that byte.
Bits ByteCountsOf(Bits bits) {
    bits -= (bits >> 1) & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    return (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
}
// Without a popcount instruction in the baseline instruction set, the builtin is a library call.
int CountOf(Bits bits) { return static_cast<int>((ByteCountsOf(bits) * 0x0101010101010101ULL) >> 56); }

// How many cells a set holds and the size of their bounding box: a piece can cover the set
// at one placement only when the set's extent is within the piece's.
struct Extent {
    int count;
    int width;
    int height;
    bool Within(const Extent& piece) const { return count <= piece.count && width <= piece.width && height <= piece.height; }
};

// Bit x: column x holds one of the cells.
unsigned ColumnsOf(Bits cells) {
    cells |= cells >> 32;
    cells |= cells >> 16;
    cells |= cells >> 8;
    return static_cast<unsigned>(cells & 0xFFU);
}

Extent ExtentOf(Bits cells) {
    const unsigned columns = ColumnsOf(cells);
    const int left = __builtin_ctz(columns);
    const int right = 31 - __builtin_clz(columns);
    const int top = __builtin_ctzll(cells) / kSide;
    const int bottom = (63 - __builtin_clzll(cells)) / kSide;
    return {CountOf(cells), right - left + 1, bottom - top + 1};
}

constexpr Bits kFirstColumn = 0x0101010101010101ULL;
constexpr Bits kGatherColumn = 0x0102040810204080ULL;  // a column's eight bits into the top byte

constexpr std::array<std::uint8_t, 256> ByteCounts() {
    std::array<std::uint8_t, 256> counts{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bits = byte; bits != 0; bits &= bits - 1) ++counts[static_cast<size_t>(byte)];
    }
    return counts;
}
constexpr std::array<std::uint8_t, 256> kByteCounts = ByteCounts();
// From a byte's lowest set bit to its highest.
constexpr std::array<std::uint8_t, 256> ByteSpans() {
    std::array<std::uint8_t, 256> spans{};
    for (int byte = 1; byte < 256; ++byte) spans[static_cast<size_t>(byte)] = static_cast<std::uint8_t>(31 - __builtin_clz(byte) - __builtin_ctz(byte) + 1);
    return spans;
}
constexpr std::array<std::uint8_t, 256> kByteSpans = ByteSpans();

// Eight bytes at a time: each row is a byte, and a transposed board's rows are its columns.
constexpr Bits kEveryByte = 0x0101010101010101ULL;
constexpr Bits kHighBits = 0x8080808080808080ULL;

Bits Transposed(Bits cells) {
    Bits swap = (cells ^ (cells >> 7)) & 0x00AA00AA00AA00AAULL;
    cells ^= swap ^ (swap << 7);
    swap = (cells ^ (cells >> 14)) & 0x0000CCCC0000CCCCULL;
    cells ^= swap ^ (swap << 14);
    swap = (cells ^ (cells >> 28)) & 0x00000000F0F0F0F0ULL;
    return cells ^ swap ^ (swap << 28);
}
// Bit i: the high bit of byte i.
unsigned HighBitsByte(Bits flags) { return static_cast<unsigned>(((flags >> 7) * kGatherColumn) >> 56) & 0xFFU; }
// The high bit of each byte below 0x80 that is not zero.
Bits NonZeroBytes(Bits bytes) { return (bytes + 0x7F * kEveryByte) & kHighBits; }
// The high bit of each byte of `counts` (each at most 8) above `most`, itself at most 8.
Bits CountsOver(Bits counts, int most) { return (counts + static_cast<Bits>(0x7F - most) * kEveryByte) & kHighBits; }
// The high bit of byte i: row i's cells form one run of one to `most` cells.
Bits OneShortRunRows(Bits cells, int most) {
    const Bits starts = cells & ~((cells << 1) & ~kFirstColumn);  // each run's first cell
    const Bits oneRun = ~NonZeroBytes(ByteCountsOf(starts) ^ kEveryByte) & kHighBits;
    // Pools holding a piece of eight cells or more take any run: no need to count.
    return most >= kSide ? oneRun : oneRun & ~CountsOver(ByteCountsOf(cells), most);
}
// Bit y: row y holds one of the cells.
unsigned RowsOf(Bits cells) { return HighBitsByte(NonZeroBytes(cells & ~kHighBits) | (cells & kHighBits)); }
// The cells of the rows (bit y for row y).
constexpr std::array<Bits, 256> RowCellsByByte() {
    std::array<Bits, 256> cells{};
    for (unsigned rows = 0; rows < 256; ++rows) {
        for (int y = 0; y < kSide; ++y) cells[rows] |= ((rows >> y) & 1U) != 0 ? Bits{0xFF} << (y * kSide) : 0;
    }
    return cells;
}
constexpr auto kRowCells = RowCellsByByte();
Bits RowCells(unsigned rows) { return kRowCells[rows & 0xFFU]; }
// Bit i to bit 2 i.
std::uint32_t Interleaved(unsigned bits) {
    bits = (bits | bits << 4) & 0x0F0FU;
    bits = (bits | bits << 2) & 0x3333U;
    return (bits | bits << 1) & 0x5555U;
}

// Each bit with the length - 1 bits after it (before it, going back), each `step` apart, by
// doubling.
template <bool back = false>
Bits Spread(Bits bits, int length, int step) {
    for (int covered = 1; covered < length;) {
        const int more = std::min(covered, length - covered);
        bits |= back ? bits >> (more * step) : bits << (more * step);
        covered += more;
    }
    return bits;
}

// The count and extent of a row's (row) or a column's cells given as one byte.
Extent ExtentOfLineByte(bool row, unsigned cells) {
    const int count = kByteCounts[cells];
    const int span = kByteSpans[cells];
    return row ? Extent{count, span, 1} : Extent{count, 1, span};
}
// The cells of a row (bit x) or column (bit y) of a FULL board, as lines are numbered: row i is
// line 2 i and column i line 2 i + 1.
unsigned LineByte(int line, Bits cells) {
    const int index = line / 2;
    return line % 2 == 0 ? static_cast<unsigned>(cells >> (index * kSide)) & 0xFFU
                         : static_cast<unsigned>((((cells >> index) & kFirstColumn) * kGatherColumn) >> 56);
}

// Ring q: the cells at distance q from the edge.
std::array<Bits, 3> RingMasks() {
    std::array<Bits, 3> rings{};
    for (int q = 0; q < 3; ++q) Logic::BlocksInQuad(q, [&](int x, int y) { rings[q] |= Bit(x, y); });
    return rings;
}

const std::array<Bits, 3>& Rings() {
    static const auto rings = RingMasks();
    return rings;
}

// Cell i of the 8 x 8 board is bit i; other sizes have no bit board.
const std::vector<std::int32_t>& BoardCells(const Grid& board) {
    if (board.Rows() != kSide || board.Columns() != kSide) {
        throw std::invalid_argument("the availability search needs the 8 x 8 board");
    }
    return board.Cells();
}

// Not-empty and blocked (below zero) cells in one walk over the board. Every deal starts
// here, so the vector unit reads sixteen cells at a time where it can.
void BoardBits(const Grid& board, Bits& occupied, Bits& blocked) {
    occupied = blocked = 0;
    const std::int32_t* cells = BoardCells(board).data();
#if defined(__SSE2__)
    for (int i = 0; i < kSide * kSide; i += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(cells + i);
        // Narrowing with saturation keeps every cell's sign, and zero only for empty cells.
        const __m128i narrowed = _mm_packs_epi16(_mm_packs_epi32(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                                 _mm_packs_epi32(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(narrowed, _mm_setzero_si128()));
        occupied |= Bits{static_cast<std::uint16_t>(~empty)} << i;
        blocked |= Bits{static_cast<std::uint16_t>(_mm_movemask_epi8(narrowed))} << i;
    }
#else
    for (int i = 0; i < kSide * kSide; ++i) {
        occupied |= Bits{cells[i] != 0} << i;
        blocked |= Bits{cells[i] < 0} << i;
    }
#endif
}

Bits BlockedCells(const Grid& board) {
    Bits occupied = 0;
    Bits blocked = 0;
    BoardBits(board, occupied, blocked);
    return blocked;
}

}  // namespace

}  // namespace blocks::puzzle::FastDeal
