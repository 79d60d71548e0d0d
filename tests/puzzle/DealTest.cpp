#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <set>

#include "BoardText.h"
#include "puzzle/FastDeal.h"
#include "puzzle/Geometric.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Logic.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "reference/DealBoards.h"
#include "reference/ReferenceDeal.h"

namespace blocks::puzzle {
namespace {

// Random boards of a shape: each free cell filled with the given chance, in a random kind.
class RandomBoards {
public:
    explicit RandomBoards(unsigned seed) : _random(seed) {}

    Grid Make(Shape shape, double fillChance) {
        Geometric board;
        board.SetupBoard(shape);
        std::bernoulli_distribution fill(fillChance);
        std::uniform_int_distribution<int> kind(1, 9);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (board.values.At(x, y) == 0 && fill(_random)) board.values.Set(x, y, kind(_random));
            }
        }
        return board.values;
    }

    PieceList Pool() {
        switch (std::uniform_int_distribution<int>(0, 3)(_random)) {
            case 0: return Pattern::Easy();
            case 1: return Pattern::Medium();
            case 2: return Pattern::Hard();
            default: return Pattern::Extreme();
        }
    }

private:
    std::mt19937 _random;
};

bool SomeTripleFails(const Grid& board, Shape shape, const PieceList& pool) {
    for (const Grid* piece : pool) {
        if (!Logic::IsAvaliable(board, {piece, piece, piece}, shape)) return true;
    }
    return false;
}

// Both dealers from the same generator state, each on its own copy of the pool.
struct DealPair {
    PieceList fast;
    PieceList expected;
    PieceList fastPool;
    PieceList referencePool;
};

DealPair DealBoth(const Grid& board, Shape shape, const PieceList& pool, std::uint64_t state) {
    DealPair deal{{}, {}, pool, pool};
    Random::Seed(state);
    deal.fast = Logic::RenewBlocks(board, shape, deal.fastPool);
    Random::Seed(state);
    deal.expected = reference::RenewBlocks(board, shape, deal.referencePool);
    return deal;
}

struct DealCounts {
    int fallback = 0;  // no acceptable triple
    int searched = 0;  // a triple other than the first candidate won
};

TEST(DealTest, FastDealerReturnsTheReferenceTripleForTheSameOrders) {
    RandomBoards boards(20240601);
    DealCounts counts;
    std::uint64_t seed = 1;
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        for (double fillChance : {0.3, 0.55, 0.7, 0.8, 0.9}) {
            for (int i = 0; i < 8; ++i, ++seed) {
                Grid board = boards.Make(shape, fillChance);
                PieceList pool = boards.Pool();
                const DealPair deal = DealBoth(board, shape, pool, seed);
                ASSERT_EQ(deal.fast, deal.expected) << "shape " << static_cast<int>(shape) << " fill " << fillChance << " #" << i;
                ASSERT_EQ(deal.fastPool, deal.referencePool);
                if (!reference::IsAvaliable(board, deal.expected, shape)) {
                    ++counts.fallback;
                } else if (SomeTripleFails(board, shape, pool)) {
                    ++counts.searched;
                }
            }
        }
    }
    EXPECT_GT(counts.fallback, 0) << "the boards must include some where no triple fits";
    EXPECT_GT(counts.searched, 0) << "the boards must include some where only some triples fit";
}

// Grids equal to catalogue pieces but at other addresses are pieces of their own to the
// dealer, dealt as the plain dealer deals them next to the catalogue's.
TEST(DealTest, FastDealerKeepsPiecesOutsideTheCatalogueApart) {
    RandomBoards boards(20261224);
    std::deque<Grid> copies;  // kept to the end: the plain dealer knows pieces by address
    std::uint64_t seed = 100;
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        for (double fillChance : {0.3, 0.6, 0.8}) {
            for (int i = 0; i < 6; ++i, ++seed) {
                Grid board = boards.Make(shape, fillChance);
                PieceList pool = boards.Pool();
                for (size_t k = 0; k < pool.size(); k += 2) {
                    copies.push_back(*pool[k]);
                    pool[k] = &copies.back();
                }
                const DealPair deal = DealBoth(board, shape, pool, seed);
                ASSERT_EQ(deal.fast, deal.expected) << "shape " << static_cast<int>(shape) << " fill " << fillChance << " #" << i;
                ASSERT_EQ(deal.fastPool, deal.referencePool);
            }
        }
    }
}

TEST(DealTest, FastDealerMatchesTheReferenceNearTheCheckerboard) {
    // Boards close to a checkerboard are where deals fail or only a few triples fit, with
    // single cells everywhere and clears that need two or three pieces.
    std::mt19937 random(99);
    std::uint64_t seed = 1000;
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        for (int i = 0; i < 6; ++i, ++seed) {
            Geometric geometric;
            geometric.SetupBoard(shape);
            Grid board = geometric.values;
            std::bernoulli_distribution flip(0.05 + 0.03 * i);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    bool filled = ((x + y) % 2 == 1) != flip(random);
                    if (board.At(x, y) == 0 && filled) board.Set(x, y, 1 + (x + 2 * y) % 9);
                }
            }
            const DealPair deal = DealBoth(board, shape, Pattern::Extreme(), seed);
            ASSERT_EQ(deal.fast, deal.expected) << static_cast<int>(shape) << " #" << i;
        }
    }
}

TEST(DealTest, FastDealerMatchesTheReferenceOnTheBenchmarkBoards) {
    // The slowest boards the board search found and the typical ones, under both rules, with
    // the board's own pool and the smallest one, from two generator states each.
    std::vector<reference::DealBoard> boards = reference::WorstBoards();
    boards.insert(boards.end(), reference::TypicalBoards().begin(), reference::TypicalBoards().end());
    for (const reference::DealBoard& board : boards) {
        const Grid grid = reference::ToGrid(board);
        for (Shape shape : {Shape::FULL, Shape::QUAD}) {
            for (reference::PoolKind kind : {board.pool, reference::PoolKind::Easy}) {
                for (std::uint64_t seed : {board.poolSeed, board.poolSeed + 7}) {
                    Random::Seed(seed);
                    const PieceList pool = reference::BuildPool(kind);
                    const bool ownOrder = board.dealSeed != 0 && kind == board.pool && seed == board.poolSeed;
                    const std::uint64_t state = ownOrder ? board.dealSeed : seed * 31 + static_cast<std::uint64_t>(kind);
                    const DealPair deal = DealBoth(grid, shape, pool, state);
                    ASSERT_EQ(deal.fast, deal.expected) << board.name << " shape " << static_cast<int>(shape) << " pool "
                                                        << static_cast<int>(kind) << " seed " << seed;
                    ASSERT_EQ(deal.fastPool, deal.referencePool);
                }
            }
        }
    }
}

TEST(DealTest, FastDealerMatchesTheReferenceOnTheTurnedBenchmarkBoards) {
    // The same boards turned and mirrored, with their own pools: the search walks lines and
    // places in the board's order, so a turned board takes paths of its own.
    std::vector<reference::DealBoard> boards = reference::WorstBoards();
    boards.insert(boards.end(), reference::TypicalBoards().begin(), reference::TypicalBoards().end());
    const std::vector<reference::DealBoard> turned = reference::TurnedBoards(boards);
    ASSERT_EQ(turned.size(), boards.size() * (reference::kOrientations - 1));
    for (const reference::DealBoard& board : turned) {
        const PieceList pool = reference::PoolOf(board);
        const std::uint64_t state = board.dealSeed != 0 ? board.dealSeed : board.poolSeed * 31;
        const DealPair deal = DealBoth(reference::ToGrid(board), board.shape, pool, state);
        ASSERT_EQ(deal.fast, deal.expected) << board.name;
        ASSERT_EQ(deal.fastPool, deal.referencePool) << board.name;
    }
}

TEST(DealTest, TheEightOrientationsOfAnUnevenBoardDiffer) {
    // A filled cell beside a corner lands on a cell of its own in each orientation, so the
    // turned boards are boards of their own; four quarter turns bring it back.
    Grid board(8, 8);
    board.Set(1, 0, 1);
    std::set<std::vector<std::int32_t>> seen;
    for (int orientation = 0; orientation < reference::kOrientations; ++orientation) {
        seen.insert(reference::Oriented(board, orientation).Cells());
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(reference::kOrientations));
    Grid turned = board;
    for (int turn = 0; turn < 4; ++turn) turned = reference::Oriented(turned, 1);
    EXPECT_EQ(turned.Cells(), board.Cells());
}

TEST(DealTest, FastDealerMatchesTheReferenceWherePiecesFitOnlyAfterOthersClear) {
    // Deals of simulated games in which a row's piece fits nowhere until a first piece has
    // cleared and a second completes lines that make room: one line, only two lines at once,
    // or one of more than four lines that could help, where the piece would then fit in few
    // places or in many; and one where the only line that helps crosses the places where the
    // piece would go in their bottom row. And one where only two pieces completing lines
    // together make room, the one placed first completing none by itself: telling such a pair
    // from none means trying each way the cells they must cover can be shared between them.
    // Each with its pool and order.
    const std::vector<reference::DealBoard> boards{
        {"one line", Shape::FULL, reference::PoolKind::Extreme, 599,
         {"...x..xx", "xxx.xxxx", "xx......", "...x..xx", "xx.xx...", "xx.xx.x.", "xx.xx.x.", "..xxx.x."}, 5522},
        {"two lines", Shape::FULL, reference::PoolKind::Extreme, 3116,
         {"..xxxxxx", "xxx.x.x.", ".xx.x...", ".xxxxxx.", "xxx...x.", "xxxxx...", "xxxxx.x.", "....x..."}, 8039},
        {"many lines, many places", Shape::FULL, reference::PoolKind::Extreme, 484,
         {"xxx.xxxx", "xxx.xxxx", ".xxxxx.x", "....xx.x", "xxxxxx..", ".xxx..xx", "..xxxxx.", "xxxxx..."}, 5407},
        {"many lines, few places", Shape::FULL, reference::PoolKind::Extreme, 5965,
         {"xxxx.xxx", "xxxx.x.x", "xx.xxxxx", "x.xxxx.x", "x.xxxxx.", ".x..xx..", "..xxxxxx", "..xx...."}, 10888},
        {"two together", Shape::FULL, reference::PoolKind::Extreme, 3610,
         {"x...x...", "xxxxxx..", "xxx.x..x", "xx..x..x", "xxx..x..", "xxx..xx.", "xxxx.xx.", ".....xx."}, 8533},
        {"a line across the bottom row", Shape::FULL, reference::PoolKind::Extreme, 5005,
         {"..x.....", "xxx.xxxx", "..xxxxxx", ".xxx.x.x", "........", "xxx.....", "....xx..", "........"}, 9928},
    };
    for (const reference::DealBoard& board : boards) {
        const DealPair deal = DealBoth(reference::ToGrid(board), board.shape, reference::PoolOf(board), board.dealSeed);
        EXPECT_EQ(deal.fast, deal.expected) << board.name;
    }
}

// Fills whole rows and columns, or whole rings on the ring board: lines that are complete
// before any piece is placed, so every first placement clears them.
void CompleteSomeLines(Grid& board, Shape shape, int lines, std::mt19937& random) {
    for (int line = 0; line < lines; ++line) {
        const int which = static_cast<int>(random() % (shape == Shape::QUAD ? 3 : 8));
        const bool row = random() % 2 == 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool on = shape == Shape::QUAD ? std::min({x, y, 7 - x, 7 - y}) == which : (row ? y : x) == which;
                if (on && board.At(x, y) == 0) board.Set(x, y, 5);
            }
        }
    }
}

std::string Text(const Grid& board) {
    std::string text;
    for (const std::string& row : reference::ToRows(board)) text += row + "\n";
    return text;
}

TEST(DealTest, FastDealerMatchesTheExhaustiveScanWithCompleteLinesAndLattices) {
    RandomBoards boards(4242);
    std::mt19937 random(17);
    for (int i = 0; i < 4000; ++i) {
        const Shape shape = i % 2 == 0 ? Shape::FULL : Shape::QUAD;
        Grid board = boards.Make(shape, 0.2 + 0.65 * (i % 14) / 13.0);
        CompleteSomeLines(board, shape, i % 4, random);
        if (i % 5 == 0) {
            // A lattice of holes: open lines everywhere, few places for big pieces.
            const int dx = 2 + i % 3, dy = 2 + (i / 3) % 3;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (board.At(x, y) >= 0) board.Set(x, y, x % dx == 0 || y % dy == 0 ? 3 : 0);
                }
            }
            CompleteSomeLines(board, shape, i % 3, random);
        }
        const PieceList pool = boards.Pool();
        PieceList fastPool = pool, scanPool = pool;
        Random::Seed(9000 + static_cast<std::uint64_t>(i));
        const PieceList fast = Logic::RenewBlocks(board, shape, fastPool);
        Random::Seed(9000 + static_cast<std::uint64_t>(i));
        ASSERT_EQ(fast, FastDeal::RenewBlocksOneByOne(board, shape, scanPool)) << "board " << i << "\n" << Text(board);
    }
}

// An open board on which no 3 x 3 square is empty: the big square fits nowhere until a clear
// makes room, and whether any clear can is what decides the deal.
Grid WithoutAnEmptySquare(Grid board, std::mt19937& random) {
    std::uniform_int_distribution<int> offset(0, 2);
    for (int y = 0; y + 3 <= 8; ++y) {
        for (int x = 0; x + 3 <= 8; ++x) {
            bool empty = true;
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) empty = empty && board.At(x + i, y + j) == 0;
            }
            if (empty) board.Set(x + offset(random), y + offset(random), 5);
        }
    }
    return board;
}

// Pieces with a gap in a row or column, which no catalogue piece has: the rules that split a
// line into runs do not hold for them.
const Grid kGappedRow{{1, 0, 1}};
const Grid kCup{{1, 0, 1}, {1, 1, 1}};

TEST(DealTest, FastDealerMatchesTheExhaustiveScanWhereTheBigSquareFitsNowhere) {
    RandomBoards boards(99);
    std::mt19937 random(23);
    for (int i = 0; i < 4000; ++i) {
        const Shape shape = i % 4 < 3 ? Shape::FULL : Shape::QUAD;
        const Grid board = WithoutAnEmptySquare(boards.Make(shape, 0.15 + 0.35 * (i % 8) / 7.0), random);
        PieceList pool = i % 2 == 0 ? Pattern::Extreme() : boards.Pool();
        if (i % 6 == 5) pool.insert(pool.end(), {&kGappedRow, &kCup});
        PieceList fastPool = pool, scanPool = pool;
        Random::Seed(4000 + static_cast<std::uint64_t>(i));
        const PieceList fast = Logic::RenewBlocks(board, shape, fastPool);
        Random::Seed(4000 + static_cast<std::uint64_t>(i));
        ASSERT_EQ(fast, FastDeal::RenewBlocksOneByOne(board, shape, scanPool)) << "board " << i << "\n" << Text(board);
    }
}

// Arcs of the ring board's outer ring, up to 27 of its 28 cells: a ring that two pieces
// complete together may need far more cells from one of them than any catalogue piece holds.
// At namespace scope, since the plain dealer knows pieces by address for the whole run.
const Grid kOuterArcs[] = {
    testing::BoardFromText({"..222222", ".......2", "2......2", "2......2", "2......2", "2......2", "2......2", "22222222"}),
    testing::BoardFromText({"22", "2."}),
    testing::BoardFromText({"22222222", "2......2", "2......2", "2......2", "2......2", "2.......", "2.......", "22222222"}),
    testing::BoardFromText({"....2222", ".......2", ".......2", ".......2", ".......2", ".......2", ".......2", "22222222"}),
    testing::BoardFromText({"2222", "2...", "2...", "2...", "2...", "2...", "2..."}),
    testing::BoardFromText({"22222222", "2......2", "2......2", "2......2", "2.......", "2.......", "2.......", "22222222"}),
};

TEST(DealTest, FastDealerMatchesTheReferenceWhereARingNeedsAPieceOfManyCells) {
    const Grid board = testing::BoardFromText(
        {"........", "..11..1.", "..111...", ".11##11.", ".11##.1.", "..111.1.", ".11111.1", "........"});
    PieceList pool{&Pattern::b1};
    for (const Grid& arc : kOuterArcs) pool.insert(pool.end() - 1, &arc);
    const DealPair deal = DealBoth(board, Shape::QUAD, pool, 1195);
    EXPECT_EQ(deal.fast, deal.expected);
}

TEST(DealTest, FastAvailabilityAgreesWithTheReferenceOnRandomLists) {
    RandomBoards boards(77);
    std::mt19937 random(5);
    const PieceList& all = Pattern::All();
    std::uniform_int_distribution<size_t> anyPiece(0, all.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        Shape shape = i % 2 == 0 ? Shape::FULL : Shape::QUAD;
        Grid board = boards.Make(shape, 0.5 + 0.4 * (i % 5) / 4.0);
        PieceList pieces;
        for (int n = i % 4; n > 0; --n) pieces.push_back(all[anyPiece(random)]);
        ASSERT_EQ(Logic::IsAvaliable(board, pieces, shape), reference::IsAvaliable(board, pieces, shape)) << i;
    }
}

TEST(DealTest, BlockedCellsOnARingKeepItFromClearing) {
    // A tutorial-style board with a blocked cell on every ring and one free cell: filling it
    // completes no ring, so a second single cell has no room.
    Geometric geometric;
    geometric.SetupBoard(Shape::QUAD);
    Grid board = geometric.values;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (board.At(x, y) == 0) board.Set(x, y, 6);
        }
    }
    for (int q = 0; q < 3; ++q) board.Set(q, q, -1);
    board.Set(7, 7, 0);
    PieceList pieces{&Pattern::b1, &Pattern::b1};
    EXPECT_FALSE(reference::IsAvaliable(board, pieces, Shape::QUAD));
    EXPECT_FALSE(Logic::IsAvaliable(board, pieces, Shape::QUAD));
}

TEST(DealTest, EmptyBoardTakesTheFirstCandidateUnlessItHoldsTwoSingles) {
    Grid board(8, 8);
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        PieceList pool = Pattern::Extreme();
        Random::Seed(seed);
        PieceList deal = Logic::RenewBlocks(board, Shape::FULL, pool);
        int singles = 0;
        for (const Grid* piece : deal) singles += Pattern::IsSingleCell(*piece) ? 1 : 0;
        EXPECT_LT(singles, 2);
        EXPECT_EQ(deal[0], pool[0]);
    }
}

TEST(DealTest, PoolsFollowTheScoreThresholdsInclusively) {
    struct Case {
        int score;
        size_t poolSize;
    };
    for (auto [score, poolSize] : {Case{100, 11}, Case{101, 13}, Case{150, 13}, Case{151, 14}, Case{180, 14},
                                   Case{181, 16}}) {
        LattisGame game;
        game.board.SetupBoard(Shape::FULL);
        game.score = score;
        std::set<const Grid*> seen;
        for (std::uint64_t seed = 0; seed < 400; ++seed) {
            Random::Seed(seed);
            for (const Grid* piece : Logic::Renew(game)) seen.insert(piece);
        }
        bool hasExtremePieces = seen.count(&Pattern::b9_1) + seen.count(&Pattern::b9_2) + seen.count(&Pattern::b9_3) +
                                    seen.count(&Pattern::b9_4) > 0;
        EXPECT_EQ(hasExtremePieces, poolSize == 16) << score;
        EXPECT_EQ(seen.count(&Pattern::b3) > 0, poolSize >= 14) << score;
        EXPECT_EQ(seen.count(&Pattern::b7_1) > 0, poolSize >= 13) << score;
    }
    EXPECT_EQ(Pattern::Easy().size(), 11u);
    EXPECT_EQ(Pattern::Medium().size(), 13u);
    EXPECT_EQ(Pattern::Hard().size(), 14u);
    EXPECT_EQ(Pattern::Extreme().size(), 16u);
}

}  // namespace
}  // namespace blocks::puzzle
