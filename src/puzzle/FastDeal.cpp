#include "puzzle/FastDeal.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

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

}  // namespace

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

using PieceSet = std::uint32_t;  // bit i: distinct piece i of the deal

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

constexpr int kMaxDistinct = 31;
constexpr int kMaxPool = 64;

// Every set of `count` things as bits, fewer things first.
template <int count>
constexpr std::array<unsigned, (1U << count) - 1> SetsBySize() {
    std::array<unsigned, (1U << count) - 1> sets{};
    size_t next = 0;
    for (int size = 1; size <= count; ++size) {
        for (unsigned set = 1; set < (1U << count); ++set) {
            int members = 0;
            for (unsigned rest = set; rest != 0; rest &= rest - 1) ++members;
            if (members == size) sets[next++] = set;
        }
    }
    return sets;
}

// [s] bit t for every set t holding s, of `count` things (at most five).
template <int count>
constexpr std::array<std::uint32_t, size_t{1} << count> Supersets() {
    std::array<std::uint32_t, size_t{1} << count> supersets{};
    for (unsigned set = 0; set < supersets.size(); ++set) {
        for (unsigned other = 0; other < supersets.size(); ++other) supersets[set] |= (other & set) == set ? 1U << other : 0U;
    }
    return supersets;
}

int Lowest(PieceSet set) { return __builtin_ctz(set); }
bool Has(PieceSet set, int piece) { return ((set >> piece) & 1U) != 0; }

// A few boards other than the empty one, by open addressing; once a board finds no room it is
// taken as new.
class BoardSet {
public:
    // Whether the board is new.
    bool Add(Bits board) {
        size_t slot = static_cast<size_t>((board * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
        for (int probe = 0; probe < kProbes; ++probe, slot = (slot + 1) % kSlots) {
            if (_boards[slot] == board) return false;
            if (_boards[slot] == 0) {
                _boards[slot] = board;
                return true;
            }
        }
        return true;
    }

private:
    static constexpr int kSlotBits = 7;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static constexpr int kProbes = 8;
    std::array<Bits, kSlots> _boards{};
};

// Decides, for triples of one pool's pieces on one board, whether all three can be placed
// in some order with the clears in between. A triple can exactly when one of these holds:
//  - the three fit at once without overlapping (clears only ever empty cells, so any order works);
//  - the first piece clears something and the other two can then be placed (a pair works when
//    the two fit without overlapping, or one of them clears and the other fits afterwards);
//  - the first two complete a line (or ring) together, neither alone, and the third fits after.
// Every other order reduces to one of these: when the second piece clears without help from
// the first, placing it first leaves at least as much room.
// A board may hold complete lines already. The first placement, whatever it is, clears them, so
// those cells are free for the second and third pieces but not for the first: the three ways
// above then read "the first avoids them", and the second piece may clear on its own with the
// help of those cells, which it cannot do first (SecondClearsAlone).
// Answers are kept per triple and triples are searched one by one in the scan's order; a tight
// board where the first few fail is answered for every triple at once instead, sharing the
// work between triples (see FailuresBeforeSolvingAll).
class TripleSearch {
public:
    TripleSearch(Bits occupied, const Clearer& clearer, Shape shape, const PieceMask* const* pieces, int count, PieceSet singles)
        : _occupied(occupied), _clearer(clearer), _shape(shape), _pieces(pieces), _count(count), _singles(singles),
          _all((1U << count) - 1) {
        std::fill_n(_known.begin(), count * count, 0U);
        std::fill_n(_feasible.begin(), count * count, 0U);
        // Only the deal's pieces' entries are read, so only those are cleared.
        for (auto* perPiece : {&_fitsAfterFirst, &_jointThirdsKnown, &_rowJointKnown}) std::fill_n(perPiece->begin(), count, 0U);
        std::fill_n(_lowerWalked.begin(), count, 0);
        for (int piece = 0; piece < count; ++piece) {
            _maxCells = std::max(_maxCells, Mask(piece).count);
            _gapped |= Mask(piece).gapped ? 1U << piece : 0U;
        }
        _lineCount = clearer.Lines(_lines);
        _reserved = occupied & ~clearer.Apply(occupied);
        _base = occupied & ~_reserved;
    }

    // Whether no piece fits on the board as it is, when no triple can be dealt (a full board).
    // Most boards answer at the first piece, whose places the search needs anyway.
    bool NoneFits() {
        for (int piece = 0; piece < _count; ++piece) {
            if (Corners(piece) != 0) return false;
        }
        return true;
    }

    // Whether no triple holding x can be dealt, where that is known or quickly shown.
    bool NoneWith(int x) { return _solvedAll ? !Has(_acceptable, x) : Stranded(x); }

    // The lowest piece z for which (x, y, z) can be dealt, or -1.
    // It and Feasible are kept inline in the scan, which calls them for every pair and triple:
    // left to itself the compiler moves one or the other out of line as unrelated code grows,
    // at a few hundred instructions a deal on mid-game boards.
    [[gnu::always_inline]] int FirstAcceptable(int x, int y) {
        const PieceSet candidates = Candidates(x, y);
        const int slot = Slot(x, y);
        if (_solvedAll) {
            const PieceSet acceptable = candidates & _feasible[slot];
            return acceptable != 0 ? Lowest(acceptable) : -1;
        }
        // Triples holding a piece that fits nowhere are answered from the tables kept for that
        // piece's rows, whether it comes first or second: a second of that kind makes it the
        // row's piece.
        const bool bySecond = BaseCorners(x) != 0 && BaseCorners(y) == 0;
        const int row = bySecond ? y : x;
        const int other = bySecond ? x : y;
        // Thirds known to fail are passed over at once: late in a scan, most are.
        const PieceSet known = _known[slot];
        for (PieceSet rest = candidates & ~(known & ~_feasible[slot]); rest != 0; rest &= rest - 1) {
            const int z = Lowest(rest);
            if (Has(known, z)) return z;
            if (_failures > 0 && _failures >= FailuresBeforeSolvingAll()) {
                SolveAll();
                return FirstAcceptable(x, y);
            }
            const bool feasible = Feasible(row, other, z);
            Mark(x, y, z, feasible);
            if (feasible) return z;
            // On an open board, the rows of a piece that fits nowhere are answered from their own
            // tables; solving every triple is no cheaper there.
            if (BaseCorners(row) != 0 || FailuresBeforeSolvingAll() == kFailuresWhenTight) ++_failures;
        }
        return -1;
    }

private:
    // Answering every triple at once shares the work between triples, but only pays off on a
    // tight board, where most triples fail and each one is answered quickly anyway. On an open
    // board an acceptable triple tends to come some failures on, and one by one is far cheaper;
    // on the ring board, with only three rings to clear, one by one stays cheaper throughout.
    // A board with few places but many that clear is no tight board either: solving all walks
    // the board each clear leaves for every pair. Complete lines count as free: they clear with
    // the first piece.
    int FailuresBeforeSolvingAll() {
        if (_failureBudget < 0) WorkOutFailureBudget();
        return _failureBudget;
    }
    [[gnu::noinline]] void WorkOutFailureBudget() {
        // Counted only as far as telling a tight board from an open one.
        int placements = 0;
        for (int piece = 0; piece < _count && placements <= kTightPlacements; ++piece) placements += BasePlacements(piece);
        const int clearing = TightClearing(placements);
        _noneClears = clearing == 0;
        // A tight ring board where some piece clears by itself, or where many pieces fit at
        // many places, tends to hold acceptable triples enough that solving them all costs
        // three to six times going one by one, even when the answer comes a few dozen triples
        // in: it gets an open line board's budget, which still bounds a board where none can be
        // dealt.
        _failureBudget = clearing < 0 ? (_shape == Shape::QUAD ? std::numeric_limits<int>::max() : kFailuresWhenOpen)
                         : _shape == Shape::QUAD && (clearing > 0 || ManyFitAtManyPlaces()) ? kFailuresWhenOpen
                                                                                            : kFailuresWhenTight;
    }
    // Ring boards where none can be dealt have five or six pieces that fit; mid-game boards of
    // simulated games, seven to eleven. Where the seven have few places but the single cell's,
    // acceptable triples are as rare: at most one single cell goes in a triple.
    static constexpr int kManyFittingRingPieces = 7;
    static constexpr int kManyPlacesBeyondSingles = 16;
    bool ManyFitAtManyPlaces() {
        const PieceSet fitting = FittingOnBase();
        if (CountOf(fitting) < kManyFittingRingPieces) return false;
        int places = 0;
        for (PieceSet pieces = fitting & ~_singles; pieces != 0; pieces &= pieces - 1) places += BasePlacements(Lowest(pieces));
        return places >= kManyPlacesBeyondSingles;
    }
    // How many places clear on a tight board, or -1 for a board that is not.
    int TightClearing(int placements) {
        if (placements > kTightPlacements) return -1;
        int clearing = 0;
        for (int piece = 0; piece < _count && clearing <= kTightClearing; ++piece) clearing += CountOf(Clearing(piece));
        return clearing <= kTightClearing ? clearing : -1;
    }
    // Boards on which no triple can be dealt have 25-37 places; at 48, a mid-game ring board
    // whose answer came a dozen triples in was solved all at once, at twice the cost.
    static constexpr int kTightPlacements = 40;
    static constexpr int kTightClearing = 4;
    static constexpr int kFailuresWhenTight = 2;
    static constexpr int kFailuresWhenOpen = 64;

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
    // For a piece that fits nowhere on the board, the smallest sets of lines whose clearing
    // makes room for it. A clear by one more piece frees it only if all the lines of one such
    // set clear: it must fit once the lines that could help have cleared, which are those
    // LinesMakingRoom gives (`room`) or, where a clearing piece may have gaps, every line.
    static constexpr int kMostFreeingSets = 16;
    struct SetCells {
        Bits empty;  // the empty cells of the set's lines
        Extent extent;
    };
    struct FreeingSets {
        std::array<std::uint32_t, kMostFreeingSets> lines;  // bit l for _lines[l]
        std::array<SetCells, kMostFreeingSets> cells;
        int count = 0;
    };
    // Returns false where they are not worked out (too many places, choices or sets): every
    // clear is then tried instead.
    // room: bit l for _lines[l]. The board's NearLines are not needed: only lines one piece
    // could complete can help, and the sets are of those.
    bool FindFreeingSets(Bits board, int piece, std::uint32_t room, FreeingSets& freeing) const {
        freeing.count = 0;
        // Where `room` tells (rows and columns, no piece with gaps), its lines, each one short
        // run of empty cells, are near lines already; elsewhere every near line may help.
        const std::uint32_t helping = _shape == Shape::FULL && _gapped == 0 ? room : NearLineBits(board);
        if (helping == 0) return true;
        const Bits places = FreeCorners(board & ~CellsOf(helping), Mask(piece));
        if (places == 0) return true;  // not even all of them
        // The subsets of a few helping lines are tried, unless the piece fits at only a few
        // places once all of them have cleared: each place's lines cost less then.
        return CountOf(helping) <= kFewHelpingLines && CountOf(places) > kFewPlaces ? FreeingSubsets(board, piece, helping, freeing)
                                                                                    : FreeingSetsFromPlaces(board, piece, helping, places, freeing);
    }
    // With more lines, from the places where the piece fits once every helping line has
    // cleared: each cell under it there needs one of the helping lines through it (its row's
    // or its column's, or its ring).
    bool FreeingSetsFromPlaces(Bits board, int piece, std::uint32_t helping, Bits places, FreeingSets& freeing) const {
        if (CountOf(places) > kMostPlaces) return false;
        std::array<std::uint32_t, 16> entryOf{};  // [line in _lines] its bit, where it helps
        for (std::uint32_t rest = helping; rest != 0; rest &= rest - 1) entryOf[static_cast<size_t>(Lowest(rest))] = rest & -rest;
        for (Bits corners = places; corners != 0; corners &= corners - 1) {
            std::uint32_t needed = 0;  // lines that alone pass through a cell
            std::array<std::uint32_t, kSide * kSide> either;  // or one of two
            int choices = 0;
            for (Bits under = board & (Mask(piece).cells << Lowest(corners)); under != 0; under &= under - 1) {
                const std::uint32_t through = HelpingThrough(Lowest(under), entryOf);
                if ((through & (through - 1)) == 0) {
                    needed |= through;
                } else {
                    either[static_cast<size_t>(choices++)] = through;
                }
            }
            int open = 0;
            for (int c = 0; c < choices; ++c) {
                if ((either[static_cast<size_t>(c)] & needed) == 0) either[static_cast<size_t>(open++)] = either[static_cast<size_t>(c)];
            }
            if (open > kMostChoices) return false;
            for (unsigned pick = 0; pick < (1U << open); ++pick) {
                std::uint32_t set = needed;
                for (int c = 0; c < open; ++c) {
                    const std::uint32_t two = either[static_cast<size_t>(c)];
                    set |= ((pick >> c) & 1U) != 0 ? two & (two - 1) : two & -two;
                }
                if (!KeepSmallest(freeing, set)) return false;
            }
        }
        DropUncoverable(board, freeing);
        return true;
    }
    // A set with more empty cells than any piece holds cannot complete at one placement.
    void DropUncoverable(Bits board, FreeingSets& freeing) const {
        int kept = 0;
        for (int f = 0; f < freeing.count; ++f) {
            const Bits empty = CellsOf(freeing.lines[static_cast<size_t>(f)]) & ~board;
            if (CountOf(empty) > _maxCells) continue;
            freeing.cells[static_cast<size_t>(kept++)] = {empty, ExtentOf(empty)};
        }
        freeing.count = kept;
    }
    // Beyond these the sets cost more than trying every clear.
    static constexpr int kMostChoices = 4;
    static constexpr int kMostPlaces = 8;
    // With a few helping lines, their sets are tried, fewer lines first.
    static constexpr int kFewHelpingLines = 4;
    static constexpr int kFewPlaces = 3;
    static constexpr auto kSetsBySize = SetsBySize<kFewHelpingLines>();
    bool FreeingSubsets(Bits board, int piece, std::uint32_t helping, FreeingSets& freeing) const {
        // Each subset's lines and cells, from the subset without its lowest member.
        constexpr size_t kSubsets = size_t{1} << kFewHelpingLines;
        std::array<std::uint32_t, kSubsets> linesOf;
        std::array<Bits, kSubsets> cellsOf;
        linesOf[0] = 0;
        cellsOf[0] = 0;
        unsigned subsets = 1;
        for (std::uint32_t rest = helping; rest != 0; rest &= rest - 1, subsets *= 2) {
            const int line = Lowest(rest);
            for (unsigned subset = 0; subset < subsets; ++subset) {
                linesOf[subsets + subset] = linesOf[subset] | 1U << line;
                cellsOf[subsets + subset] = cellsOf[subset] | _lines[static_cast<size_t>(line)];
            }
        }
        // Subsets by size, each tried unless it holds one found already. Sets with more empty
        // cells than any piece holds cannot complete at one placement, nor can those holding them.
        std::uint32_t holdingFound = 0;  // bit s: subset s holds one found already
        for (const unsigned subset : kSetsBySize) {
            if (subset >= subsets || Has(holdingFound, static_cast<int>(subset))) continue;
            const Bits cells = cellsOf[subset];
            const Bits empty = cells & ~board;
            const bool tooMany = CountOf(empty) > _maxCells;
            if (!tooMany && !Fits(board & ~cells, piece)) continue;
            holdingFound |= kSupersets[subset];
            if (tooMany) continue;
            freeing.lines[static_cast<size_t>(freeing.count)] = linesOf[subset];
            freeing.cells[static_cast<size_t>(freeing.count++)] = {empty, ExtentOf(empty)};
        }
        return true;
    }
    static constexpr auto kSupersets = Supersets<kFewHelpingLines>();

    // The helping entries (bits) of the lines through a cell: its row's and its column's, or its ring's.
    std::uint32_t HelpingThrough(int cell, const std::array<std::uint32_t, 16>& entryOf) const {
        if (_shape == Shape::FULL) return entryOf[static_cast<size_t>(cell / kSide * 2)] | entryOf[static_cast<size_t>(cell % kSide * 2 + 1)];
        std::uint32_t through = 0;
        for (int l = 0; l < _lineCount; ++l) through |= ((_lines[static_cast<size_t>(l)] >> cell) & 1U) != 0 ? entryOf[static_cast<size_t>(l)] : 0U;
        return through;
    }
    // Adds the set unless it holds one kept already, dropping those that hold it; false once full.
    static bool KeepSmallest(FreeingSets& freeing, std::uint32_t set) {
        int kept = 0;
        for (int f = 0; f < freeing.count; ++f) {
            const std::uint32_t other = freeing.lines[static_cast<size_t>(f)];
            if ((set & other) == other) return true;
            if ((set & other) != set) freeing.lines[static_cast<size_t>(kept++)] = other;
        }
        if (kept == kMostFreeingSets) return false;
        freeing.lines[static_cast<size_t>(kept++)] = set;
        freeing.count = kept;
        return true;
    }
    // Whether `piece`, placed so that it completes one of the freeing sets, makes room for `other`.
    bool ClearsOneSetFor(Bits board, const SetCells* sets, int count, int piece, int other) const {
        const Extent reach = ReachOf(piece);
        Bits covering = 0;
        for (const SetCells* set = sets; set != sets + count; ++set) {
            if (set->extent.Within(reach)) covering |= Covering(piece, set->empty, Mask(piece).corners);
        }
        if (covering == 0) return false;
        for (covering &= FreeCorners(board, Mask(piece)); covering != 0; covering &= covering - 1) {
            if (Fits(_clearer.Apply(Placed(board, piece, Lowest(covering))), other)) return true;
        }
        return false;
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
    // cells: a row's (row) or a column's cells as one byte.
    static Extent ExtentOfLineByte(bool row, unsigned cells) {
        const int count = kByteCounts[cells];
        const int span = kByteSpans[cells];
        return row ? Extent{count, span, 1} : Extent{count, 1, span};
    }
    // The cells of a row (bit x) or column (bit y) of a FULL board.
    static unsigned LineByte(int line, Bits cells) {
        const int index = line / 2;
        return line % 2 == 0 ? static_cast<unsigned>(cells >> (index * kSide)) & 0xFFU
                             : static_cast<unsigned>((((cells >> index) & kFirstColumn) * kGatherColumn) >> 56);
    }

    const PieceMask& Mask(int piece) const { return *_pieces[piece]; }
    // The largest set of cells the piece could cover at one placement.
    Extent ReachOf(int piece) const { return {Mask(piece).count, Mask(piece).width, Mask(piece).height}; }
    // Answers are symmetric, so a pair is kept once, with the lower piece first.
    int Slot(int x, int y) const { return x <= y ? x * _count + y : y * _count + x; }

    // Thirds that keep the triple to at most one single cell.
    PieceSet Candidates(int x, int y) const {
        const PieceSet pair = (1U << x) | (1U << y);
        if (x != y ? (pair & _singles) == pair : Has(_singles, x)) return 0;
        return (pair & _singles) != 0 ? _all & ~_singles : _all;
    }

    void Mark(int x, int y, int z, bool feasible) {
        const PieceSet yes = feasible ? ~0U : 0U;
        const auto set = [&](int a, int b, int c) {
            _known[Slot(a, b)] |= 1U << c;
            _feasible[Slot(a, b)] |= (1U << c) & yes;
        };
        set(x, y, z), set(x, z, y), set(y, z, x);
    }

    // Where the piece fits on the starting board, how many places that is, and which clear.
    // Asked for again and again: the lookup stays inline, the first working out does not.
    Bits Corners(int piece) {
        if (!Has(_placed, piece)) PlaceOnStart(piece);
        return _corners[static_cast<size_t>(piece)];
    }
    [[gnu::noinline]] void PlaceOnStart(int piece) {
        Place(_occupied, piece, _corners, _placements);
        _placed |= 1U << piece;
    }
    // Where the piece fits on the board and how many places that is, into the tables.
    void Place(Bits board, int piece, std::array<Bits, kMaxDistinct>& corners, std::array<int, kMaxDistinct>& placements) const {
        corners[static_cast<size_t>(piece)] = FreeCorners(board, Mask(piece));
        placements[static_cast<size_t>(piece)] = CountOf(corners[static_cast<size_t>(piece)]);
    }
    int Placements(int piece) {
        Corners(piece);
        return _placements[static_cast<size_t>(piece)];
    }
    Bits Clearing(int piece) {
        if (!Has(_clearingKnown, piece)) {
            _clearing[static_cast<size_t>(piece)] = ClearingCorners(StartLines(), piece, Corners(piece));
            _clearingKnown |= 1U << piece;
        }
        return _clearing[static_cast<size_t>(piece)];
    }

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

    [[gnu::always_inline]] bool Feasible(int x, int y, int z) {
        if (Corners(x) == 0 && Corners(y) == 0 && Corners(z) == 0) return false;
        // A row's piece that fits nowhere, even once the complete lines have cleared, can only
        // come after a clear, and a joint one is answered for the whole row at once.
        if (BaseCorners(x) == 0) {
            // The row asks y's freers for every third in turn, and each third's for y.
            if (Has(_studied, x)) return FirstClearsFor(x, y, z, _all) || FirstClearsFor(x, z, y, 1U << y) || Has(JointRowThirds(x, y), z);
            return FirstClears(x, y, z) || Has(JointRowThirds(x, y), z) || SecondClearsAlone(x, y, z);
        }
        return Disjoint(x, y, z) || FirstClears(x, y, z) || FirstTwoClear(x, y, z) || SecondClearsAlone(x, y, z);
    }

    // Whether x, fitting nowhere even once the complete lines have cleared, is in no triple that
    // can be dealt: it would have to come after a clear that makes room for it, and no clear
    // the others can make does (on a board without complete lines, and on FULL boards pieces
    // without gaps). The clears before it are:
    //  - a first piece clearing by itself, then x fits, or a second piece clears by itself and
    //    x fits (only on the lines LinesMakingRoom gives);
    //  - two pieces completing lines together: on FULL boards each such line has its empty
    //    cells in at most two runs (one of each piece's rows or columns), so x must fit once all
    //    of those clear; if it does, or on the ring board, the joint walks tell.
    bool Stranded(int x) {
        if (Has(_strandedKnown, x)) return Has(_stranded, x);
        _strandedKnown |= 1U << x;
        if (!CanBeStranded(x)) return false;
        _stranded |= 1U << x;
        return true;
    }
    bool CanBeStranded(int x) {
        if (_reserved != 0 || BaseCorners(x) != 0 || (_shape == Shape::FULL && _gapped != 0)) return false;
        if (FailuresBeforeSolvingAll() == kFailuresWhenTight) return false;  // solving all is cheaper there
        _studied |= 1U << x;
        std::fill_n(_freersDecided.begin() + static_cast<std::ptrdiff_t>(JointSlot(x, 0)), _count, 0U);
        for (int first = 0; first < _count; ++first) {
            if (FreersAfter(x, first, _all) != 0 || Has(_fitsAfterFirst[static_cast<size_t>(x)], first)) return false;
        }
        // Only a joint clear can make room.
        if (NoPairMakesRoom(x)) return true;
        // Each pair completing a line together is found from either piece, so from the lower.
        for (int y = 0; y < _count; ++y) {
            const PieceSet thirds = JointThirdsMakingRoom(x, y, _all & ~((1U << y) - 1));
            _fromLower[JointSlot(x, y)] = thirds;
            _lowerWalked[static_cast<size_t>(x)] = y + 1;
            if (thirds != 0) return false;
        }
        return true;
    }
    // For x studied by CanBeStranded: whether `first` can clear so that x and `other` follow.
    // asked: the seconds worth working out with `other`.
    bool FirstClearsFor(int x, int first, int other, PieceSet asked) {
        if (Has(FreersAfter(x, first, asked | 1U << other), other)) return true;
        return Has(_fitsAfterFirst[static_cast<size_t>(x)], first) && FirstClearsWith(first, x, other);
    }
    // For x, which fits nowhere: those of the `asked` seconds that clear after `first` has,
    // making room for x; and, from the first walk, whether x fits after one of first's clears
    // alone.
    PieceSet FreersAfter(int x, int first, PieceSet asked) {
        const size_t slot = JointSlot(x, first);
        if ((asked & ~_freersDecided[slot]) != 0) WorkOutFreers(x, first, asked);
        return _freers[slot] & asked;
    }
    // Only the seconds asked for are worked out, the others when first asked: a row asks its
    // second's freers for each third in turn, and each third's for its second only. Where the
    // freeing sets tell, they are kept with the cleared board for the seconds still to come,
    // or, where they cannot be kept, every second is worked out at once.
    void WorkOutFreers(int x, int first, PieceSet asked) {
        const size_t slot = JointSlot(x, first);
        PieceSet& freers = _freers[slot];
        PieceSet& decided = _freersDecided[slot];
        std::uint64_t& later = _boardsForLater[slot];  // bit k: first's k-th clear
        const bool fresh = decided == 0;
        if (fresh) freers = 0, later = 0;
        const PieceSet open = asked & ~decided;
        const auto tryOneSet = [&](Bits board, const SetCells* sets, int count, PieceSet seconds) {
            for (seconds &= ~freers; seconds != 0; seconds &= seconds - 1) {
                if (ClearsOneSetFor(board, sets, count, Lowest(seconds), x)) freers |= seconds & -seconds;
            }
        };
        int index = 0;
        AnyClearedBoard(first, [&](Bits board, const auto& linesOf, const auto& roomOf, int kept) {
            const std::uint64_t bit = std::uint64_t{1} << index++;
            if (!fresh && (later & bit) == 0) return false;
            if (const SetCells* sets = fresh ? nullptr : KeptSetsOf(kept, x); sets != nullptr) {
                tryOneSet(board, sets, _keptSetsCount[static_cast<size_t>(kept)], open);
                return false;
            }
            if (fresh && Fits(board, x)) {
                _fitsAfterFirst[static_cast<size_t>(x)] |= 1U << first;
                return false;
            }
            const std::uint32_t roomLines = roomOf(x);
            if (roomLines == 0 && _gapped == 0) return false;
            FreeingSets freeing;
            const bool bySets = fresh && FindFreeingSets(board, x, roomLines, freeing);
            if (bySets && freeing.count == 0) return false;
            if (bySets) {
                const bool keep = KeepSets(kept, x, freeing);
                later |= keep ? bit : 0U;
                tryOneSet(board, freeing.cells.data(), freeing.count, keep ? open : _all);
                return false;
            }
            if (fresh) later |= bit;
            const NearLines& lines = linesOf();
            const std::uint32_t room = EntriesOf(lines, roomLines);
            for (PieceSet seconds = open & ~freers; seconds != 0; seconds &= seconds - 1) {
                const int second = Lowest(seconds);
                if (ClearsForOther(board, lines, second, FreeCorners(board, Mask(second)), x, room)) freers |= 1U << second;
            }
            return false;
        });
        decided |= later != 0 ? open : _all;
    }
    // The freeing sets of one piece, kept with the cleared boards (see the tables below).
    const SetCells* KeptSetsOf(int kept, int piece) const {
        if (kept < 0 || piece != _keptSetsPiece || ((_keptSetsOn >> kept) & 1U) == 0) return nullptr;
        return &_keptSets[_keptSetsStart[static_cast<size_t>(kept)]];
    }
    bool KeepSets(int kept, int piece, const FreeingSets& freeing) {
        if (kept < 0 || _keptSetCount + freeing.count > kMostKeptSets) return false;
        if (_keptSetsPiece < 0) _keptSetsPiece = piece;
        if (piece != _keptSetsPiece) return false;
        std::copy_n(freeing.cells.begin(), freeing.count, _keptSets.begin() + _keptSetCount);
        _keptSetsStart[static_cast<size_t>(kept)] = static_cast<std::uint16_t>(_keptSetCount);
        _keptSetsCount[static_cast<size_t>(kept)] = static_cast<std::uint8_t>(freeing.count);
        _keptSetsOn |= std::uint64_t{1} << kept;
        _keptSetCount += freeing.count;
        return true;
    }
    // On rows and columns: whether no two pieces placed together can complete lines that leave
    // room for x, shown without walking the pairs. Two pieces cover at most one run of a line
    // each, so only lines of one or two runs can clear, and x must fit once all of those have.
    // Wherever x would go, each filled cell under it needs its row or its column cleared, and
    // the two pieces must cover every empty cell of those lines. Two places can cover a set of
    // cells only if the set splits in two, no part holding two cells that no one place covers,
    // and the part of the piece placed first holds no line's every empty cell: the pair's
    // first completes no line (where it clears by itself, the walks from it tell).
    // Kept out of line: it is seldom called, and inlined it slows its callers' code.
    // An open board, with places enough, is not tried: there a pair nearly always can make
    // room, and finding that costs more than walking the pairs does (on the benchmark's line
    // boards over 110 places, one in eight held a stranded piece; under, seven in ten). The
    // ring board's few sets of rings cost far less to try.
    static constexpr int kMostPlacesToShowStranded = 110;
    static constexpr int kMostRingPlacesToShowStranded = 200;
    [[gnu::noinline]] bool NoPairMakesRoom(int x) {
        const PieceSet fitting = FittingOnBase();
        int most = 0;
        int places = 0;
        for (PieceSet pieces = fitting; pieces != 0; pieces &= pieces - 1) {
            most = std::max(most, Mask(Lowest(pieces)).count);
            places += BasePlacements(Lowest(pieces));
        }
        if (_shape == Shape::QUAD) return places <= kMostRingPlacesToShowStranded && NoPairClearsRingsFor(x, fitting, most);
        if (places > kMostPlacesToShowStranded) return false;
        unsigned rowsOk = 0;
        unsigned columnsOk = 0;
        LinesOfTwoRuns(rowsOk, columnsOk);
        const Bits twoRuns = RowCells(rowsOk) | columnsOk * kFirstColumn;
        if (FreeCorners(_base & ~twoRuns, Mask(x)) == 0) return true;
        const CellsTogether together = CellsTogetherOf(fitting, twoRuns & ~_base);
        const Bits badColumns = (~columnsOk & 0xFFU) * kFirstColumn;
        // Places of x over one line whose clearing alone would do are the likeliest: tried first.
        std::uint32_t tried = 0;
        for (Bits corners = Mask(x).corners; corners != 0; corners &= corners - 1) {
            const Bits under = _base & (Mask(x).cells << Lowest(corners));
            const unsigned rows = RowsOf(under);
            const unsigned columns = ColumnsOf(under);
            const int line = (rows & (rows - 1)) == 0 && Has(rowsOk, Lowest(rows)) ? 2 * Lowest(rows)
                             : (columns & (columns - 1)) == 0 && Has(columnsOk, Lowest(columns)) ? 2 * Lowest(columns) + 1
                                                                                                 : -1;
            if (line < 0 || Has(tried, line)) continue;
            tried |= 1U << line;
            const Bits empty = _lines[static_cast<size_t>(line)] & ~_base;
            if (CountOf(empty) <= 2 * most && TwoPlacesMayCover(empty, together)) return false;
        }
        // The other places' lines, each set once.
        BoardSet seen;
        for (Bits corners = Mask(x).corners; corners != 0; corners &= corners - 1) {
            const Bits under = _base & (Mask(x).cells << Lowest(corners));
            // Cells on columns that cannot clear need their rows; the other rows may clear or not.
            const unsigned needed = RowsOf(under & badColumns);
            if ((needed & ~rowsOk) != 0) continue;
            const unsigned optional = RowsOf(under) & rowsOk & ~needed;
            for (unsigned extra = optional;; extra = (extra - 1) & optional) {
                const Bits rows = RowCells(needed | extra);
                const Bits empty = (rows | ColumnsOf(under & ~rows) * kFirstColumn) & ~_base;
                if (CountOf(empty) <= 2 * most && !ApartInThree(empty, together) && seen.Add(empty) && TwoPlacesMayCover(empty, together)) return false;
                if (extra == 0) break;
            }
        }
        return true;
    }
    // The same on the ring board, where only whole rings clear: the smallest sets of rings whose
    // clearing frees x are few, and each is tried.
    static constexpr auto kRingSetsBySize = SetsBySize<3>();
    static constexpr auto kRingSupersets = Supersets<3>();
    bool NoPairClearsRingsFor(int x, PieceSet fitting, int most) {
        std::array<Bits, kRingSetsBySize.size()> freeing;  // their empty cells
        int count = 0;
        std::uint32_t holdingFound = 0;  // bit s: set s holds one found already
        for (const unsigned rings : kRingSetsBySize) {
            if (rings >= (1U << _lineCount) || Has(holdingFound, static_cast<int>(rings)) || !Fits(_base & ~CellsOf(rings), x)) continue;
            holdingFound |= kRingSupersets[rings];
            const Bits empty = CellsOf(rings) & ~_base;
            if (CountOf(empty) <= 2 * most) freeing[static_cast<size_t>(count++)] = empty;
        }
        if (count == 0) return true;
        Bits asked = 0;
        for (int f = 0; f < count; ++f) asked |= freeing[static_cast<size_t>(f)];
        const CellsTogether together = CellsTogetherOf(fitting, asked);
        for (int f = 0; f < count; ++f) {
            if (TwoPlacesMayCover(freeing[static_cast<size_t>(f)], together)) return false;
        }
        return true;
    }
    // [cell] the cells some place of the pieces covers along with it, for the cells asked for.
    using CellsTogether = std::array<Bits, kSide * kSide>;
    CellsTogether CellsTogetherOf(PieceSet pieces, Bits asked) {
        CellsTogether together{};
        for (; pieces != 0; pieces &= pieces - 1) {
            const int piece = Lowest(pieces);
            for (Bits corners = BaseCorners(piece); corners != 0; corners &= corners - 1) {
                const Bits cells = Mask(piece).cells << Lowest(corners);
                for (Bits cell = cells & asked; cell != 0; cell &= cell - 1) together[static_cast<size_t>(Lowest(cell))] |= cells;
            }
        }
        return together;
    }
    // Whether two places, the first completing no line by itself, may cover the cells. Cells
    // that no one place covers together must go to different places, so the cells split in
    // two that way, part by part, each part's two sides either way round. The first piece
    // completes no line (else it clears first): one way of turning the parts must leave the
    // first's side without every empty cell of any line.
    bool TwoPlacesMayCover(Bits cells, const CellsTogether& together) const {
        if (ApartInThree(cells, together)) return false;
        std::array<std::array<Bits, 2>, kMostParts> parts;
        int count = 0;
        for (Bits left = cells; left != 0;) {
            // The cells tied to the lowest one left, side by side.
            std::array<Bits, 2> sides{left & -left, 0};
            std::array<Bits, 2> grown = sides;
            while ((grown[0] | grown[1]) != 0) {
                std::array<Bits, 2> apart{0, 0};  // cells that must go to the other side
                for (int side = 0; side < 2; ++side) {
                    for (Bits cell = grown[side]; cell != 0; cell &= cell - 1) apart[1 - side] |= cells & ~together[static_cast<size_t>(Lowest(cell))];
                }
                if ((apart[0] & sides[1]) != 0 || (apart[1] & sides[0]) != 0) return false;
                grown = {apart[0] & ~sides[0], apart[1] & ~sides[1]};
                sides[0] |= grown[0];
                sides[1] |= grown[1];
            }
            if (count < kMostParts) parts[static_cast<size_t>(count)] = sides;
            ++count;
            left &= ~(sides[0] | sides[1]);
        }
        return count > kMostParts || FirstMayCompleteNone(cells, parts, count);
    }
    // Most sets fail at once: two cells that no one place covers with the lowest one, nor with
    // each other, need three places.
    static bool ApartInThree(Bits cells, const CellsTogether& together) {
        const Bits apart = cells & ~together[static_cast<size_t>(Lowest(cells))];
        return apart != 0 && (apart & ~together[static_cast<size_t>(Lowest(apart))]) != 0;
    }
    // Beyond these many parts, the ways of turning them are not tried.
    static constexpr int kMostParts = 6;
    bool FirstMayCompleteNone(Bits cells, const std::array<std::array<Bits, 2>, kMostParts>& parts, int count) const {
        // Bit t of a mask stands for turning t, in which part p gives the first its side (t >> p) & 1.
        constexpr std::array<std::uint64_t, kMostParts> kSideOne{0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
                                                                0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL};
        const std::uint64_t every = count == kMostParts ? ~std::uint64_t{0} : (std::uint64_t{1} << (1U << count)) - 1;
        std::uint64_t completing = 0;  // the turnings whose first side holds a line's every empty cell
        // A line the cells could complete has all its empty cells among them. The first holds
        // them all in the turnings where every part the line touches gives it the side they lie
        // on: in none where the line crosses both sides of a part.
        const auto add = [&](Bits empty) {
            std::uint64_t turnings = every;
            for (int p = 0; p < count && turnings != 0; ++p) {
                const bool zero = (empty & parts[static_cast<size_t>(p)][0]) != 0;
                const bool one = (empty & parts[static_cast<size_t>(p)][1]) != 0;
                turnings &= zero && one ? 0 : zero ? ~kSideOne[static_cast<size_t>(p)] : one ? kSideOne[static_cast<size_t>(p)] : ~std::uint64_t{0};
            }
            completing |= turnings;
        };
        if (_shape == Shape::FULL) {
            const Bits elsewhere = ~_base & ~cells;  // empty cells the cells leave
            for (unsigned rows = RowsOf(cells) & ~RowsOf(elsewhere); rows != 0; rows &= rows - 1) add(RowCells(rows & -rows) & ~_base);
            for (unsigned columns = ColumnsOf(cells) & ~ColumnsOf(elsewhere); columns != 0; columns &= columns - 1) {
                add((kFirstColumn << __builtin_ctz(columns)) & ~_base);
            }
        } else {
            for (int l = 0; l < _lineCount; ++l) {
                const Bits empty = _lines[static_cast<size_t>(l)] & ~_base;
                if (empty != 0 && (empty & ~cells) == 0) add(empty);
            }
        }
        return completing != every;
    }

    // The rows and columns whose empty cells form one or two runs: bit i for row (column) i.
    void LinesOfTwoRuns(unsigned& rows, unsigned& columns) const {
        for (int l = 0; l < _lineCount; ++l) {
            const unsigned empty = LineByte(l, _lines[static_cast<size_t>(l)] & ~_base);
            const int runs = kByteCounts[empty & ~(empty << 1) & 0xFFU];
            if (runs >= 1 && runs <= 2) (l % 2 == 0 ? rows : columns) |= 1U << (l / 2);
        }
    }

    // For x that fits nowhere: the thirds z with which y completes a line, in either order,
    // making room for x.
    PieceSet JointRowThirds(int x, int y) {
        const size_t slot = JointSlot(x, y);
        if (!Has(_rowJointKnown[static_cast<size_t>(x)], y)) {
            _rowJointKnown[static_cast<size_t>(x)] |= 1U << y;
            // z is y's third exactly when y is z's: what the walks from the lower pieces found
            // stands, and the walk from y only needs the pieces above them.
            const int walked = _lowerWalked[static_cast<size_t>(x)];
            PieceSet thirds = 0;
            for (int z = 0; z < walked; ++z) thirds |= Has(_fromLower[JointSlot(x, z)], y) ? 1U << z : 0U;
            thirds |= y < walked ? _fromLower[slot] : JointThirdsMakingRoom(x, y, _all & ~((1U << walked) - 1));
            _rowJoint[slot] = thirds;
        }
        return _rowJoint[slot];
    }
    // The same among some thirds only, from one walk over y's placements on each line for every
    // z; y goes first where it fits on the starting board without clearing, and z first
    // otherwise.
    PieceSet JointThirdsMakingRoom(int x, int y, PieceSet among) {
        PieceSet found = 0;
        const PieceSet wanted = among & FittingOnBase();
        if (BaseCorners(y) != 0 && wanted != 0) {
            FindJointLines();
            const Bits yFirsts = Corners(y) & ~Clearing(y);
            for (int l = 0; l < _jointCount && found != wanted; ++l) {
                const JointLine& line = _jointLines[static_cast<size_t>(l)];
                const PieceSet partners = PartnersOn(line, y, wanted & ~found);
                if (partners == 0) continue;
                for (Bits corners = CornersTouching(y, line.empty) & BaseCorners(y); corners != 0 && (partners & ~found) != 0; corners &= corners - 1) {
                    const Bits board = Placed(_base, y, Lowest(corners));
                    const Bits rest = line.empty & ~board;
                    if (rest == 0) continue;
                    const RestCover& cover = CoverOf(line.line, rest, partners & ~found);
                    const PieceSet thirds = cover.covering & partners & ~found;
                    // Whatever third completes the rest, only lines inside the board, y and the
                    // cells the thirds can reach clear: x must fit once those have.
                    if (thirds == 0 || !Fits(board & _clearer.Apply(board | cover.reach), x)) continue;
                    const bool yFirst = ((yFirsts >> Lowest(corners)) & 1U) != 0;
                    for (PieceSet zs = thirds; zs != 0; zs &= zs - 1) {
                        const int z = Lowest(zs);
                        Bits completing = cover.corners[static_cast<size_t>(z)];
                        if (!yFirst) completing &= Corners(z) & ~Clearing(z);
                        // Only a few places complete the rest: each is tested on its own.
                        for (; completing != 0; completing &= completing - 1) {
                            const Bits placed = Mask(z).cells << Lowest(completing);
                            if ((placed & board) == 0 && Fits(_clearer.Apply(board | placed), x)) {
                                found |= 1U << z;
                                break;
                            }
                        }
                    }
                }
            }
        }
        return found;
    }

    // Where the piece fits once the complete lines have cleared, if worked out already, or else
    // every corner on the board.
    Bits KnownCorners(int piece) const {
        if (_reserved == 0) return Has(_placed, piece) ? _corners[static_cast<size_t>(piece)] : Mask(piece).corners;
        return Has(_baseKnown, piece) ? _baseCorners[static_cast<size_t>(piece)] : Mask(piece).corners;
    }
    // Where the piece fits once the complete lines have cleared.
    Bits BaseCorners(int piece) {
        if (_reserved == 0) return Corners(piece);
        if (!Has(_baseKnown, piece)) PlaceOnBase(piece);
        return _baseCorners[static_cast<size_t>(piece)];
    }
    [[gnu::noinline]] void PlaceOnBase(int piece) {
        Place(_base, piece, _baseCorners, _basePlacements);
        _baseKnown |= 1U << piece;
    }
    // The pieces that fit once the complete lines have cleared, all worked out when first asked for.
    PieceSet FittingOnBase() {
        if (!_fittingKnown) {
            for (int piece = 0; piece < _count; ++piece) _fitting |= BaseCorners(piece) != 0 ? 1U << piece : 0U;
            _fittingKnown = true;
        }
        return _fitting;
    }
    int BasePlacements(int piece) {
        if (_reserved == 0) return Placements(piece);
        BaseCorners(piece);
        return _basePlacements[static_cast<size_t>(piece)];
    }

    // Three placements that do not overlap once the complete lines have cleared, one of them
    // also off those lines (it goes first). The piece with the fewest places is placed first.
    bool Disjoint(int x, int y, int z) {
        if (BaseCorners(x) == 0 || BaseCorners(y) == 0 || BaseCorners(z) == 0) return false;
        if (BasePlacements(x) > BasePlacements(y)) std::swap(x, y);
        if (BasePlacements(y) > BasePlacements(z)) std::swap(y, z);
        if (BasePlacements(x) > BasePlacements(y)) std::swap(x, y);
        const Bits xFirsts = Corners(x);
        for (Bits corners = BaseCorners(x); corners != 0; corners &= corners - 1) {
            const int corner = Lowest(corners);
            const Bits board = Placed(_base, x, corner);
            if (!Fits(board, z)) continue;
            const Bits seconds = FreeCorners(board, Mask(y));
            if (((xFirsts >> corner) & 1U) != 0) {
                if (SecondBeside(board, y, seconds, z)) return true;
            } else if (SecondBeside(board, y, seconds & Corners(y), z) ||
                       SecondBeside(board, z, FreeCorners(board, Mask(z)) & Corners(z), y)) {
                return true;  // y or z goes first
            }
        }
        return false;
    }

    // Whether `other` fits beside one of these placements of `piece`.
    bool SecondBeside(Bits board, int piece, Bits corners, int other) const {
        for (; corners != 0; corners &= corners - 1) {
            if (Fits(Placed(board, piece, Lowest(corners)), other)) return true;
        }
        return false;
    }

    bool FirstClears(int x, int y, int z) {
        if (_noneClears) return false;
        const std::array<std::array<int, 3>, 3> splits{{{x, y, z}, {y, x, z}, {z, x, y}}};
        for (int i = 0; i < 3; ++i) {
            const auto [first, second, third] = splits[static_cast<size_t>(i)];
            if ((i == 1 && y == x) || (i == 2 && (z == x || z == y))) continue;
            if (FirstClearsWith(first, second, third)) return true;
        }
        return false;
    }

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
    // Placements of `piece` that cover some, not all, of the empty cells of a line.
    Bits Touching(Bits empty, int piece) { return CornersTouching(piece, empty) & Corners(piece) & ~Clearing(piece); }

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

    // The three orders of (x, y, z) that differ, as first, second, third.
    static int DistinctOrders(int x, int y, int z, std::array<std::array<int, 3>, 6>& orders) {
        if (x == y && y == z) {
            orders[0] = {x, x, x};
            return 1;
        }
        if (x == y || y == z || x == z) {
            const int twice = x == y ? x : z;
            const int once = x == y ? z : y == z ? x : y;
            orders[0] = {twice, twice, once}, orders[1] = {twice, once, twice}, orders[2] = {once, twice, twice};
            return 3;
        }
        orders = {{{x, y, z}, {x, z, y}, {y, x, z}, {y, z, x}, {z, x, y}, {z, y, x}}};
        return 6;
    }

    bool FirstTwoClear(int x, int y, int z) {
        std::array<std::array<int, 3>, 6> orders;
        const int count = DistinctOrders(x, y, z, orders);
        for (int o = 0; o < count; ++o) {
            const auto [first, second, third] = orders[static_cast<size_t>(o)];
            if (FitsAfterJointClear(first, second, third)) return true;
        }
        return false;
    }

    size_t JointSlot(int first, int second) const { return static_cast<size_t>(first * _count + second); }

    // Whether `third` fits after `first` and `second` complete a line together, kept per pair:
    // one by one, the triples of a row keep asking for the same pairs. On rows and columns a
    // pair's few boards are kept, and each third is tried on them when first asked for: a
    // pair is asked for a few thirds only. A ring board's pairs seldom leave any board, and
    // every third is tried at once, as it is where a pair leaves many.
    bool FitsAfterJointClear(int first, int second, int third) {
        const size_t slot = JointSlot(first, second);
        if (!Has(_jointThirdsKnown[static_cast<size_t>(first)], second)) {
            _jointThirdsKnown[static_cast<size_t>(first)] |= 1U << second;
            if (_shape == Shape::QUAD) {
                _jointThirds[slot] = EveryJointThird(first, second);
                _jointThirdsAsked[slot] = _all;
            } else {
                KeepJointBoards(first, second);
            }
        }
        if (!Has(_jointThirdsAsked[slot], third)) TryJointBoards(slot, third);
        return Has(_jointThirds[slot], third);
    }
    PieceSet EveryJointThird(int first, int second) {
        PieceSet found = 0;
        ForEachJointBoard(first, second, [&](Bits board) {
            found |= FittingPieces(board, _all & ~found);
            return found == _all;
        });
        return found;
    }
    void KeepJointBoards(int first, int second) {
        const size_t slot = JointSlot(first, second);
        const int start = _jointBoardCount;
        PieceSet found = 0;
        bool many = false;
        ForEachJointBoard(first, second, [&](Bits board) {
            if (!many && _jointBoardCount > start && _jointBoards[static_cast<size_t>(_jointBoardCount - 1)] == board) return false;
            if (!many && (_jointBoardCount == kJointBoards || _jointBoardCount - start == kMostJointBoards)) {
                for (int b = start; b < _jointBoardCount; ++b) found |= FittingPieces(_jointBoards[static_cast<size_t>(b)], _all & ~found);
                _jointBoardCount = start;
                many = true;
            }
            if (!many) {
                _jointBoards[static_cast<size_t>(_jointBoardCount++)] = board;
                return false;
            }
            found |= FittingPieces(board, _all & ~found);
            return found == _all;
        });
        _jointBoardsStart[slot] = static_cast<std::uint16_t>(start);
        _jointBoardsCount[slot] = static_cast<std::uint16_t>(_jointBoardCount - start);
        _jointThirds[slot] = found;
        // Without boards, no third fits.
        _jointThirdsAsked[slot] = !many && _jointBoardCount > start ? 0U : _all;
    }
    void TryJointBoards(size_t slot, int third) {
        _jointThirdsAsked[slot] |= 1U << third;
        const int end = _jointBoardsStart[slot] + _jointBoardsCount[slot];
        for (int b = _jointBoardsStart[slot]; b < end; ++b) {
            if (Fits(_jointBoards[static_cast<size_t>(b)], third)) {
                _jointThirds[slot] |= 1U << third;
                return;
            }
        }
    }
    static constexpr int kJointBoards = 256;
    // A pair with more boards than this is on an open board, where most thirds fit after the
    // first few: trying every third at once stops there.
    static constexpr int kMostJointBoards = 8;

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

    // Placements of the piece that complete a line by themselves once the complete lines have
    // cleared, using some of their cells: it has to come second.
    Bits ClearingOnReserved(int piece) {
        if (!Has(_reservedClearingKnown, piece)) {
            Bits corners = 0;
            if (_reserved != 0) {
                const Bits onReserved = BaseCorners(piece) & ~FreeCorners(_reserved, Mask(piece));
                if (onReserved != 0) corners = ClearingCorners(BaseLines(), piece, onReserved);
            }
            _reservedClearing[static_cast<size_t>(piece)] = corners;
            _reservedClearingKnown |= 1U << piece;
        }
        return _reservedClearing[static_cast<size_t>(piece)];
    }

    // The start board's lines, worked out when a triple first needs them.
    const NearLines& StartLines() {
        if (!_startKnown) {
            _start = NearLinesOf(_occupied);
            _startKnown = true;
        }
        return _start;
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

    const NearLines& BaseLines() {
        if (!_baseLinesKnown) {
            _baseLines = NearLinesOf(_base);
            _baseLinesKnown = true;
        }
        return _baseLines;
    }

    // The first goes anywhere off the complete lines without clearing more; the second then
    // clears by itself on their cells, and the third fits after.
    bool SecondClearsAlone(int x, int y, int z) {
        if (_reserved == 0) return false;
        std::array<std::array<int, 3>, 6> orders;
        const int count = DistinctOrders(x, y, z, orders);
        for (int o = 0; o < count; ++o) {
            const auto [first, second, third] = orders[static_cast<size_t>(o)];
            const Bits plainFirsts = Corners(first) & ~Clearing(first);
            if (plainFirsts == 0) continue;
            for (Bits seconds = ClearingOnReserved(second); seconds != 0; seconds &= seconds - 1) {
                const Bits board = Placed(_base, second, Lowest(seconds));
                for (Bits firsts = FreeCorners(board, Mask(first)) & plainFirsts; firsts != 0; firsts &= firsts - 1) {
                    if (Fits(_clearer.Apply(Placed(board, first, Lowest(firsts))), third)) return true;
                }
            }
        }
        return false;
    }

    // Every triple at once: the same three ways, each walked once for all triples.
    void SolveAll() {
        PieceSet fitNow = 0;
        for (int piece = 0; piece < _count; ++piece) fitNow |= Corners(piece) != 0 ? 1U << piece : 0U;
        const PieceSet fitOnBase = FittingOnBase();
        // At once: one of the three must fit before the complete lines clear, all of them after,
        // and each two of them side by side.
        const std::array<PieceSet, kMaxDistinct> partners = SideBySide(fitOnBase);
        for (PieceSet xs = fitOnBase; xs != 0; xs &= xs - 1) {
            const int x = Lowest(xs);
            for (PieceSet ys = fitOnBase & ~((1U << x) - 1); ys != 0; ys &= ys - 1) {
                const int y = Lowest(ys);
                if (!Has(partners[static_cast<size_t>(x)], y)) continue;
                PieceSet unknown = Candidates(x, y) & partners[static_cast<size_t>(x)] & partners[static_cast<size_t>(y)] &
                                   ~_known[Slot(x, y)] & ~((1U << y) - 1);
                if (!Has(fitNow, x) && !Has(fitNow, y)) unknown &= fitNow;
                if (unknown == 0) continue;
                PieceSet quick = 0;
                if ((Has(fitNow, x) || Has(fitNow, y)) && CountOf(unknown) >= kQuickThirds &&
                    Placements(x) * Placements(y) >= kQuickPairs) {
                    quick = Has(fitNow, x) ? ThirdsBesideAPair(x, y, unknown) : ThirdsBesideAPair(y, x, unknown);
                    MarkAll(x, y, quick);
                }
                for (PieceSet zs = unknown & ~quick; zs != 0; zs &= zs - 1) {
                    const int z = Lowest(zs);
                    if (Disjoint(x, y, z)) Mark(x, y, z, true);
                }
            }
        }
        for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
            const int first = Lowest(firsts);
            for (Bits corners = Clearing(first); corners != 0; corners &= corners - 1) {
                const Bits board = _clearer.Apply(Placed(_occupied, first, Lowest(corners)));
                const PieceSet fitting = FittingPieces(board, _all);
                LinesWhenNeeded near;
                for (PieceSet seconds = fitting; seconds != 0; seconds &= seconds - 1) {
                    const int second = Lowest(seconds);
                    const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                    if (wanted != 0) MarkAll(first, second, ThirdsAfter(board, near, fitting, second, wanted));
                }
            }
        }
        FindJointLines();
        for (int l = 0; l < _jointCount; ++l) {
            const int line = _jointLines[static_cast<size_t>(l)].line;
            const Bits empty = _jointLines[static_cast<size_t>(l)].empty;
            _lineRests.count = 0;
            for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
                const int first = Lowest(firsts);
                for (Bits corners = Touching(empty, first); corners != 0; corners &= corners - 1) {
                    const Bits board = Placed(_base, first, Lowest(corners));
                    const RestCover& covering = LineRestCover(line, empty & ~board, fitOnBase);
                    for (PieceSet seconds = covering.covering & fitOnBase; seconds != 0; seconds &= seconds - 1) {
                        const int second = Lowest(seconds);
                        const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                        if (wanted == 0) continue;
                        PieceSet found = 0;
                        for (Bits completing = covering.corners[static_cast<size_t>(second)] & FreeCorners(board, Mask(second));
                             completing != 0 && wanted != found; completing &= completing - 1) {
                            found |= FittingPieces(_clearer.Apply(Placed(board, second, Lowest(completing))), wanted & ~found);
                        }
                        MarkAll(first, second, found);
                    }
                }
            }
        }
        if (_reserved != 0) SolveSecondClearingAlone(fitNow);
        // From here on the answers are read from _feasible alone. Each acceptable triple is kept
        // under all three of its pairs, so one look at each pair finds every piece it holds.
        for (int x = 0; x < _count; ++x) {
            for (int y = x; y < _count; ++y) {
                const PieceSet thirds = Candidates(x, y) & _feasible[Slot(x, y)];
                if (thirds != 0) _acceptable |= (1U << x) | (1U << y) | thirds;
            }
        }
        _solvedAll = true;
    }

    // For the rest of a line's empty cells, where each piece can cover it all: the first pieces'
    // places touching a line leave only a few different rests, so a piece's answer for a rest
    // is worked out once, when first asked for.
    struct RestCover {
        Bits rest;
        Extent extent;
        PieceSet known;     // the pieces worked out,
        PieceSet covering;  // and those of them that can cover it
        Bits reach;         // the cells of all those places, where asked for
        std::array<Bits, kMaxDistinct> corners;  // [piece] for the covering pieces
    };
    void Start(RestCover& cover, int line, Bits rest) const {
        cover.rest = rest;
        cover.extent = LineExtent(line, rest);
        cover.known = cover.covering = 0;
        cover.reach = 0;
    }
    // The corners are those where the piece may go once the complete lines have cleared, or all
    // of them where that is not worked out yet: the callers test each place against the board.
    // withReach: also gather the cells of those places.
    template <bool withReach>
    const RestCover& WorkOut(RestCover& cover, PieceSet pieces) const {
        for (PieceSet missing = pieces & ~cover.known; missing != 0; missing &= missing - 1) {
            const int piece = Lowest(missing);
            if (!cover.extent.Within(ReachOf(piece))) continue;
            const Bits corners = Covering(piece, cover.rest, KnownCorners(piece));
            cover.corners[static_cast<size_t>(piece)] = corners;
            cover.covering |= corners != 0 ? 1U << piece : 0U;
            if constexpr (withReach) {
                for (Bits places = corners; places != 0; places &= places - 1) cover.reach |= Mask(piece).cells << Lowest(places);
            }
        }
        cover.known |= pieces;
        return cover;
    }

    // Solving every triple walks one line at a time: its few rests are kept in a short list.
    struct LineRests {
        std::array<RestCover, 16> entries;
        int count = 0;
    };
    const RestCover& LineRestCover(int line, Bits rest, PieceSet pieces) {
        for (int i = 0; i < _lineRests.count; ++i) {
            RestCover& cover = _lineRests.entries[static_cast<size_t>(i)];
            if (cover.rest == rest) return WorkOut<false>(cover, pieces);
        }
        RestCover& cover = _lineRests.entries[static_cast<size_t>(_lineRests.count < 16 ? _lineRests.count++ : 15)];
        Start(cover, line, rest);
        return WorkOut<false>(cover, pieces);
    }

    // The joint walks for each pair meet the same rests on every line again: those are kept
    // across lines and walks, by open addressing on the rest's cells. Once the table is full, a
    // spare entry serves the rests still to come, worked out afresh each time.
    class RestCovers {
    public:
        RestCover& For(Bits rest, bool& fresh) {
            size_t slot = static_cast<size_t>((rest * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
            for (; Used(slot); slot = (slot + 1) % kSlots) {
                if (_entries[slot].rest == rest) {
                    fresh = false;
                    return _entries[slot];
                }
            }
            fresh = true;
            return _kept < kMostKept ? Keep(slot) : _spare;
        }

    private:
        static constexpr int kSlotBits = 7;
        static constexpr size_t kSlots = size_t{1} << kSlotBits;
        static constexpr int kMostKept = kSlots * 3 / 4;
        bool Used(size_t slot) const { return ((_used[slot / 64] >> (slot % 64)) & 1U) != 0; }
        RestCover& Keep(size_t slot) {
            _used[slot / 64] |= std::uint64_t{1} << (slot % 64);
            ++_kept;
            return _entries[slot];
        }
        std::array<RestCover, kSlots> _entries;  // read only where _used has the slot
        std::array<std::uint64_t, kSlots / 64> _used{};
        int _kept = 0;
        RestCover _spare;
    };
    const RestCover& CoverOf(int line, Bits rest, PieceSet pieces) {
        bool fresh = false;
        RestCover& cover = _restCovers.For(rest, fresh);
        if (fresh) Start(cover, line, rest);
        return WorkOut<true>(cover, pieces);
    }

    // For each piece, the pieces that fit beside it once the complete lines have cleared.
    std::array<PieceSet, kMaxDistinct> SideBySide(PieceSet pieces) {
        std::array<PieceSet, kMaxDistinct> partners{};
        for (PieceSet as = pieces; as != 0; as &= as - 1) {
            const int a = Lowest(as);
            // Trying the rest beside each of a's places until all are found or none is left.
            PieceSet wanted = pieces & ~((1U << a) - 1) & ~partners[static_cast<size_t>(a)];
            PieceSet found = 0;
            for (Bits corners = BaseCorners(a); corners != 0 && (wanted & ~found) != 0; corners &= corners - 1) {
                found |= FittingPieces(Placed(_base, a, Lowest(corners)), wanted & ~found);
            }
            for (PieceSet bs = found; bs != 0; bs &= bs - 1) {
                const int b = Lowest(bs);
                partners[static_cast<size_t>(a)] |= 1U << b;
                partners[static_cast<size_t>(b)] |= 1U << a;
            }
        }
        return partners;
    }

    // The thirds that fit beside the pair placed at the two ends of the first piece's places
    // (most triples that fit at once are found this way; the rest are searched one by one).
    // Only worth it where both have room (a tight board answers each triple quickly).
    static constexpr int kQuickThirds = 3;
    static constexpr int kQuickPairs = 24;
    PieceSet ThirdsBesideAPair(int first, int second, PieceSet thirds) {
        const Bits firsts = Corners(first);
        PieceSet found = 0;
        for (const int corner : {Lowest(firsts), 63 - __builtin_clzll(firsts)}) {
            const Bits board = Placed(_base, first, corner);
            const Bits seconds = FreeCorners(board, Mask(second));
            if (seconds != 0) found |= FittingPieces(Placed(board, second, Lowest(seconds)), thirds & ~found);
        }
        return found;
    }

    void SolveSecondClearingAlone(PieceSet fitNow) {
        for (int second = 0; second < _count; ++second) {
            for (Bits seconds = ClearingOnReserved(second); seconds != 0; seconds &= seconds - 1) {
                const Bits board = Placed(_base, second, Lowest(seconds));
                for (PieceSet firsts = fitNow; firsts != 0; firsts &= firsts - 1) {
                    const int first = Lowest(firsts);
                    const PieceSet wanted = Candidates(first, second) & ~_known[Slot(first, second)];
                    PieceSet found = 0;
                    for (Bits corners = FreeCorners(board, Mask(first)) & Corners(first) & ~Clearing(first);
                         corners != 0 && wanted != found; corners &= corners - 1) {
                        found |= FittingPieces(_clearer.Apply(Placed(board, first, Lowest(corners))), wanted & ~found);
                    }
                    MarkAll(first, second, found);
                }
            }
        }
    }

    void MarkAll(int x, int y, PieceSet thirds) {
        for (; thirds != 0; thirds &= thirds - 1) Mark(x, y, Lowest(thirds), true);
    }

    // Pieces of `wanted` that can follow `piece` on `board` (after its clear, if any);
    // `fitting`: the pieces that fit on the board; `near`: the board's lines, once needed.
    PieceSet ThirdsAfter(Bits board, LinesWhenNeeded& near, PieceSet fitting, int piece, PieceSet wanted) const {
        const Bits corners = FreeCorners(board, Mask(piece));
        // Each placement first as if it cleared nothing: a clear only leaves more room, so only
        // the thirds still missing need the placements that do clear.
        const PieceSet plainly = fitting & wanted;
        PieceSet found = 0;
        for (Bits plain = corners; plain != 0 && (plainly & ~found) != 0; plain &= plain - 1) {
            found |= FittingPieces(Placed(board, piece, Lowest(plain)), plainly & ~found);
        }
        if ((wanted & ~found) == 0) return found;
        if (!near.found) {
            FindNearLines(board, near.lines);
            near.found = true;
        }
        for (Bits clears = ClearingCorners(near.lines, piece, corners); clears != 0 && (wanted & ~found) != 0; clears &= clears - 1) {
            found |= FittingPieces(_clearer.Apply(Placed(board, piece, Lowest(clears))), wanted & ~found);
        }
        return found;
    }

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
    PieceSet _stranded = 0;  // see Stranded
    PieceSet _strandedKnown = 0;
    // For the row pieces CanBeStranded studied: [JointSlot(x, first)] the seconds that clear
    // after `first` does, making room for x; and the firsts after whose clear x fits.
    PieceSet _studied = 0;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _freers;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _freersDecided;  // the seconds worked out, once x is studied
    std::array<std::uint64_t, kMaxDistinct * kMaxDistinct> _boardsForLater;  // see WorkOutFreers
    std::array<PieceSet, kMaxDistinct> _fitsAfterFirst;
    // For x, the walks CanBeStranded made, from y = 0 on, among the thirds z >= y.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _fromLower;
    std::array<int, kMaxDistinct> _lowerWalked;
    std::array<Bits, 16> _lines;  // the first _lineCount
    int _lineCount = 0;
    NearLines _start;  // of the starting board
    bool _startKnown = false;
    bool _jointKnown = false;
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
    // See FitsAfterJointClear: [JointSlot(first, second)] the thirds found to fit, and those
    // tried; the pair's boards in _jointBoards. Read once first's row in _jointThirdsKnown has
    // the second.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _jointThirds;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _jointThirdsAsked;
    std::array<std::uint16_t, kMaxDistinct * kMaxDistinct> _jointBoardsStart;
    std::array<std::uint16_t, kMaxDistinct * kMaxDistinct> _jointBoardsCount;
    std::array<Bits, kJointBoards> _jointBoards;
    int _jointBoardCount = 0;
    std::array<PieceSet, kMaxDistinct> _jointThirdsKnown;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _rowJoint;  // see JointRowThirds
    std::array<PieceSet, kMaxDistinct> _rowJointKnown;
    int _jointCount = 0;
    // Each table below is read only where the set after it has the piece's bit: a deal leaves
    // most of them unwritten, so they are not cleared.
    std::array<Bits, kMaxDistinct> _corners;
    std::array<int, kMaxDistinct> _placements;
    PieceSet _placed = 0;
    std::array<Bits, kMaxDistinct> _baseCorners;
    std::array<int, kMaxDistinct> _basePlacements;
    PieceSet _baseKnown = 0;
    PieceSet _fitting = 0;  // see FittingOnBase
    bool _fittingKnown = false;
    std::array<Bits, kMaxDistinct> _clearing;
    PieceSet _clearingKnown = 0;
    std::array<Bits, kMaxDistinct> _reservedClearing;
    PieceSet _reservedClearingKnown = 0;
    NearLines _baseLines;
    bool _baseLinesKnown = false;
    std::array<int, kMaxDistinct> _clearedStart;  // see ClearedBoardsOf
    PieceSet _clearedKnown = 0;
    std::array<Bits, kClearedBoards> _clearedBoards;
    std::array<NearLines, kClearedBoards> _clearedLines;
    std::uint64_t _clearedBoardKnown = 0;
    std::uint64_t _clearedLinesKnown = 0;
    int _clearedCount = 0;
    // [kept] where _keptSetsOn has it: the freeing sets for _keptSetsPiece on that cleared board.
    static constexpr int kMostKeptSets = 256;
    std::array<SetCells, kMostKeptSets> _keptSets;
    int _keptSetCount = 0;
    std::array<std::uint16_t, kClearedBoards> _keptSetsStart;
    std::array<std::uint8_t, kClearedBoards> _keptSetsCount;
    std::uint64_t _keptSetsOn = 0;
    int _keptSetsPiece = -1;
    LineRests _lineRests;
    RestCovers _restCovers;
    // [Slot(x, y)], bit z: the triple's answer is known / is yes.
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _known;
    std::array<PieceSet, kMaxDistinct * kMaxDistinct> _feasible;
    int _failures = 0;
    int _failureBudget = -1;
    bool _noneClears = false;  // no piece clears by itself: known once a tight board's budget is worked out
    bool _solvedAll = false;
    PieceSet _acceptable = 0;  // once solved: the pieces some acceptable triple holds
};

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

namespace {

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
    TripleSearch search(occupied, clearer, shape, masks.data(), count, singles);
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
