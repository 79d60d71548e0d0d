#include "puzzle/FastDeal.h"

#include <algorithm>
#include <stdexcept>
#include <optional>
#include <vector>

#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

namespace blocks::puzzle::FastDeal {

namespace {

constexpr int kSide = 8;
constexpr Bits kColumnZero = 0x0101010101010101ULL;
constexpr Bits kRowZero = 0xFFULL;

constexpr Bits Bit(int x, int y) { return Bits{1} << (y * kSide + x); }

PieceMask BuildMask(const Grid& piece) {
    PieceMask mask;
    int right = 0;
    int bottom = 0;
    for (int j = 0; j < piece.Rows(); ++j) {
        for (int i = 0; i < piece.Columns(); ++i) {
            if (piece.At(i, j) == 0) continue;
            right = std::max(right, i);
            bottom = std::max(bottom, j);
            if (i < kSide && j < kSide) {
                mask.cells |= Bit(i, j);
                mask.offsets[mask.count++] = static_cast<std::uint8_t>(j * kSide + i);
            }
        }
    }
    if (right >= kSide || bottom >= kSide) return mask;  // fits nowhere: corners stay empty
    for (int y = 0; y + bottom < kSide; ++y) {
        for (int x = 0; x + right < kSide; ++x) mask.corners |= Bit(x, y);
    }
    return mask;
}

std::array<Bits, 3> RingMasks() {
    std::array<Bits, 3> rings{};
    for (int q = 0; q < 3; ++q) Logic::BlocksInQuad(q, [&](int x, int y) { rings[q] |= Bit(x, y); });
    return rings;
}

const std::array<Bits, 3>& Rings() {
    static const auto rings = RingMasks();
    return rings;
}

int BitIndex(Bits bit) { return __builtin_ctzll(bit); }

// Cell i of the 8 x 8 board is bit i; other sizes have no bit board.
const std::vector<std::int32_t>& BoardCells(const Grid& board) {
    if (board.Rows() != kSide || board.Columns() != kSide) {
        throw std::invalid_argument("the availability search needs the 8 x 8 board");
    }
    return board.Cells();
}

// Depth-first search over every order of the remaining pieces.
bool SearchAll(Bits occupied, std::vector<const PieceMask*>& rest, size_t count, const Clearer& clearer) {
    if (count == 0) return true;
    for (size_t i = 0; i < count; ++i) {
        std::swap(rest[i], rest[count - 1]);
        const PieceMask& piece = *rest[count - 1];
        bool placed = false;
        for (Bits corners = FreeCorners(occupied, piece); corners != 0 && !placed; corners &= corners - 1) {
            Bits after = clearer.Apply(occupied | (piece.cells << BitIndex(corners)));
            placed = SearchAll(after, rest, count - 1, clearer);
        }
        std::swap(rest[i], rest[count - 1]);
        if (placed) return true;
    }
    return false;
}

// Answers "can these three pieces all be placed" for triples of one pool on one board.
// The answer depends only on the multiset, so it is kept per sorted triple; the boards
// reached after the first piece, and which pieces fit after a second one, are shared by
// every triple that starts the same way.
class TripleSearch {
public:
    TripleSearch(Bits occupied, const Clearer& clearer, std::vector<const PieceMask*> distinct,
                 std::uint32_t singles)
        : _occupied(occupied), _clearer(clearer), _pieces(std::move(distinct)),
          _count(static_cast<int>(_pieces.size())), _singles(singles),
          _fitNow(FittingPieces(occupied, AllPieces())), _memo(static_cast<size_t>(_count * _count * _count), kUnknown),
          _thirds(static_cast<size_t>(_count * _count)), _pairs(static_cast<size_t>(_count * _count)), _firstLevel(static_cast<size_t>(_count)) {}

    static constexpr size_t kMaxPieces = 31;

    // Bit z set when the triple (x, y, z) can all be placed and holds at most one single cell.
    std::uint32_t AcceptableThirds(int x, int y) {
        const size_t slot = PairSlot(x, y);
        if (!(_thirds[slot] & kKnown)) {
            // Most deals succeed within the first few pairs, searched one triple at a time; a deal
            // that gets this far probably fails, so answer every pair at once instead.
            if (++_pairsSearched > kPairsSearchedOneByOne) {
                AnswerAllPairs();
            } else {
                std::uint32_t thirds = 0;
                for (std::uint32_t candidates = Candidates(x, y); candidates != 0; candidates &= candidates - 1) {
                    int z = __builtin_ctz(candidates);
                    if (CanPlace(x, y, z)) thirds |= 1U << z;
                }
                _thirds[slot] = thirds | kKnown;
            }
        }
        return _thirds[slot] & ~kKnown;
    }

private:
    // Third pieces worth a search: two or three single cells are refused whatever the search
    // says, and some piece of the triple has to fit on the board as it is.
    std::uint32_t Candidates(int x, int y) const {
        const int singles = Has(_singles, x) + Has(_singles, y);
        if (singles >= 2) return 0;
        std::uint32_t candidates = AllPieces();
        if (singles == 1) candidates &= ~_singles;
        if (!Has(_fitNow, x) && !Has(_fitNow, y)) candidates &= _fitNow;
        return candidates;
    }

    bool CanPlace(int x, int y, int z) {
        std::array<int, 3> key{x, y, z};
        std::sort(key.begin(), key.end());
        auto& known = _memo[static_cast<size_t>((key[0] * _count + key[1]) * _count + key[2])];
        if (known == kUnknown) known = Search(key) ? kYes : kNo;
        return known == kYes;
    }

    static constexpr int kPairsSearchedOneByOne = 1;
    static constexpr std::uint32_t kKnown = 1U << kMaxPieces;  // in _thirds: the pair is answered

    size_t PairSlot(int x, int y) const { return static_cast<size_t>(std::min(x, y) * _count + std::max(x, y)); }

    // Completes, for every first and second piece, the set of pieces that fit after them, and
    // derives every pair's acceptable thirds from those sets by bit operations: the triple
    // {x, y, z} fits when one of its six orders does.
    void AnswerAllPairs() {
        const size_t count = static_cast<size_t>(_count);
        std::vector<std::uint32_t> after(count * count, 0);  // [first][second]: pieces that fit after both
        for (std::uint32_t firsts = _fitNow; firsts != 0; firsts &= firsts - 1) {
            const int first = __builtin_ctz(firsts);
            const std::vector<Bits>& boards = FirstLevel(first);
            for (int second = 0; second < _count; ++second) {
                if (Has(_singles, first) && Has(_singles, second)) continue;  // never acceptable
                PairProgress& pair = _pairs[static_cast<size_t>(first * _count + second)];
                while (pair.done < boards.size()) pair.fits |= FitsAfter(boards[pair.done++], first, second);
                after[static_cast<size_t>(first) * count + static_cast<size_t>(second)] = pair.fits;
            }
        }
        // asSecond[x][y]: seconds z with x first and y third; asFirst[x][y]: firsts z with x second, y third.
        std::vector<std::uint32_t> asSecond(count * count, 0), asFirst(count * count, 0);
        for (size_t x = 0; x < count; ++x) {
            for (size_t z = 0; z < count; ++z) {
                for (std::uint32_t thirds = after[x * count + z]; thirds != 0; thirds &= thirds - 1) {
                    const size_t y = static_cast<size_t>(__builtin_ctz(thirds));
                    asSecond[x * count + y] |= 1U << z;
                    asFirst[z * count + y] |= 1U << x;
                }
            }
        }
        for (size_t x = 0; x < count; ++x) {
            for (size_t y = x; y < count; ++y) {
                const size_t slot = x * count + y;
                if (_thirds[slot] & kKnown) continue;
                _thirds[slot] = ((after[x * count + y] | after[y * count + x] | asSecond[x * count + y] |
                                 asFirst[x * count + y] | asSecond[y * count + x] | asFirst[y * count + x]) &
                                 Candidates(static_cast<int>(x), static_cast<int>(y))) | kKnown;
            }
        }
    }

    // No cell of the starting board was cleared on the way to this one.
    bool Grew(Bits board) const { return (board & _occupied) == _occupied; }

    static int Has(std::uint32_t set, int piece) { return static_cast<int>((set >> piece) & 1U); }

    static constexpr std::int8_t kUnknown = -1, kNo = 0, kYes = 1;

    // For a first and a second piece: which pieces fit after them, over the boards reached
    // by the first `done` placements of the first piece.
    struct PairProgress {
        std::uint32_t fits = 0;
        std::uint32_t done = 0;
    };

    bool Search(const std::array<int, 3>& sorted) {
        std::array<int, 3> order = sorted;
        do {
            if (SearchOrder(order[0], order[1], order[2])) return true;
        } while (std::next_permutation(order.begin(), order.end()));
        return false;
    }

    bool SearchOrder(int first, int second, int third) {
        if (!Has(_fitNow, first)) return false;
        PairProgress& pair = _pairs[static_cast<size_t>(first * _count + second)];
        const std::vector<Bits>& boards = FirstLevel(first);
        while (!Has(pair.fits, third) && pair.done < boards.size()) {
            pair.fits |= FitsAfter(boards[pair.done++], first, second);
        }
        return Has(pair.fits, third);
    }

    const std::vector<Bits>& FirstLevel(int piece) {
        auto& level = _firstLevel[static_cast<size_t>(piece)];
        if (level) return *level;
        level.emplace();
        const PieceMask& mask = *_pieces[static_cast<size_t>(piece)];
        for (Bits corners = FreeCorners(_occupied, mask); corners != 0; corners &= corners - 1) {
            level->push_back(_clearer.Apply(_occupied | (mask.cells << BitIndex(corners))));
        }
        return *level;
    }

    // Pieces that fit somewhere after the second piece is placed on this board.
    // Only thirds that can make an acceptable triple are tested.
    std::uint32_t FitsAfter(Bits board, int first, int second) const {
        // A board that only gained cells has room for no piece that has none now.
        if (!Has(_fitNow, second) && Grew(board)) return 0;
        const std::uint32_t thirds = Has(_singles, first) || Has(_singles, second) ? AllPieces() & ~_singles : AllPieces();
        const PieceMask& mask = *_pieces[static_cast<size_t>(second)];
        std::uint32_t fits = 0;
        const bool secondIsSingle = Has(_singles, second) != 0;
        for (Bits corners = FreeCorners(board, mask); corners != 0 && fits != thirds; corners &= corners - 1) {
            const Bits placed = board | (mask.cells << BitIndex(corners));
            const Bits after = _clearer.Apply(placed);
            // A third piece that fits after a single cell that cleared nothing also fits before
            // it, and the cell still has room afterwards: the order with the cell last covers it.
            if (secondIsSingle && after == placed) continue;
            std::uint32_t worthTesting = Grew(after) ? _fitNow & thirds : thirds;
            fits |= FittingPieces(after, worthTesting & ~fits);
        }
        return fits;
    }

    std::uint32_t FittingPieces(Bits board, std::uint32_t pieces) const {
        std::uint32_t fits = 0;
        for (; pieces != 0; pieces &= pieces - 1) {
            int i = __builtin_ctz(pieces);
            if (FreeCorners(board, *_pieces[static_cast<size_t>(i)]) != 0) fits |= 1U << i;
        }
        return fits;
    }

    std::uint32_t AllPieces() const { return (1U << _count) - 1; }

    Bits _occupied;
    const Clearer& _clearer;
    std::vector<const PieceMask*> _pieces;
    int _count;
    std::uint32_t _singles;  // bit i: distinct piece i is the single cell
    std::uint32_t _fitNow;   // bit i: distinct piece i fits on the board as it is
    std::vector<std::int8_t> _memo;
    std::vector<std::uint32_t> _thirds;
    std::vector<PairProgress> _pairs;
    int _pairsSearched = 0;
    std::vector<std::optional<std::vector<Bits>>> _firstLevel;
};

// The three orders as indexes of distinct grids, and which of those is the single cell.
struct DealOrders {
    DealOrders(const PieceList& distinct, const PieceList& first, const PieceList& second, const PieceList& third)
        : a(Indexes(distinct, first)), b(Indexes(distinct, second)), c(Indexes(distinct, third)) {
        for (size_t i = 0; i < distinct.size(); ++i) {
            if (Pattern::IsSingleCell(*distinct[i])) singles |= 1U << i;
        }
    }
    static std::vector<int> Indexes(const PieceList& distinct, const PieceList& order) {
        std::vector<int> indexes;
        for (const Grid* piece : order) {
            indexes.push_back(static_cast<int>(std::find(distinct.begin(), distinct.end(), piece) - distinct.begin()));
        }
        return indexes;
    }
    std::vector<int> a, b, c;
    std::uint32_t singles = 0;
};

// Pools with more distinct grids than the shared search tracks: every triple on its own.
PieceList RenewBlocksOneByOne(const Grid& board, Shape shape, const PieceList& a, const PieceList& b,
                              const PieceList& c) {
    for (const Grid* first : a) {
        for (const Grid* second : b) {
            for (const Grid* third : c) {
                PieceList triple{first, second, third};
                int singles = 0;
                for (const Grid* piece : triple) singles += Pattern::IsSingleCell(*piece) ? 1 : 0;
                if (singles < 2 && CanPlaceAll(board, triple, shape)) return triple;
            }
        }
    }
    return {a[0], b[0], c[0]};
}

}  // namespace

const PieceMask& MaskOf(const Grid& piece, PieceMask& scratch) {
    static const std::vector<PieceMask> catalogue = [] {
        std::vector<PieceMask> masks;
        for (const Grid* grid : Pattern::All()) masks.push_back(BuildMask(*grid));
        return masks;
    }();
    const PieceList& all = Pattern::All();
    auto found = std::find(all.begin(), all.end(), &piece);
    if (found != all.end()) return catalogue[static_cast<size_t>(found - all.begin())];
    scratch = BuildMask(piece);
    return scratch;
}

Clearer::Clearer(const Grid& board, Shape shape) : _shape(shape) {
    Bits negative = 0;
    const auto& cells = BoardCells(board);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] < 0) negative |= Bits{1} << i;
    }
    for (int q = 0; q < 3; ++q) {
        // A ring counts as complete only when every cell holds a piece, so a blocked cell on it
        // keeps it from clearing; nothing else ever empties a blocked cell on a ring board.
        _clearableRings[q] = (Rings()[q] & negative) == 0 ? Rings()[q] : 0;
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

Bits Occupied(const Grid& board) {
    Bits occupied = 0;
    const auto& cells = BoardCells(board);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] != 0) occupied |= Bits{1} << i;
    }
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
    ListExtension::Shuffle(pool);
    const PieceList& a = pool;
    PieceList b = a;
    ListExtension::Shuffle(b);
    PieceList c = b;
    ListExtension::Shuffle(c);

    // One index per distinct grid of the pool; a, b and c hold the same grids.
    PieceList distinct;
    for (const Grid* piece : pool) {
        if (std::find(distinct.begin(), distinct.end(), piece) == distinct.end()) distinct.push_back(piece);
    }
    if (distinct.size() > TripleSearch::kMaxPieces) return RenewBlocksOneByOne(board, shape, a, b, c);

    DealOrders orders(distinct, a, b, c);
    std::vector<PieceMask> scratch(distinct.size());
    std::vector<const PieceMask*> masks;
    for (size_t i = 0; i < distinct.size(); ++i) masks.push_back(&MaskOf(*distinct[i], scratch[i]));
    Clearer clearer(board, shape);
    TripleSearch search(Occupied(board), clearer, masks, orders.singles);

    // The first (i, j, k) in order whose triple is acceptable: for each (i, j) the set of
    // acceptable third pieces is known at once, and the first k holding one of them wins.
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            std::uint32_t thirds = search.AcceptableThirds(orders.a[i], orders.b[j]);
            if (thirds == 0) continue;
            for (size_t k = 0; k < c.size(); ++k) {
                if (thirds & (1U << orders.c[k])) return {a[i], b[j], c[k]};
            }
        }
    }
    return {a[0], b[0], c[0]};
}

}  // namespace blocks::puzzle::FastDeal
