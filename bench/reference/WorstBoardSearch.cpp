// Looks for the boards on which the game's dealer is slowest, from outside: it only times
// Logic::RenewBlocks. Hill climbing (a cell or a domino flipped per step, kept when the deal
// got no faster) from many starts: random boards, boards from simulated games, and
// structured patterns (stripes, checkerboards, lattices of holes shaped like the pieces,
// the ring board's rings). Every board is dealt from each of the four pools, built from a
// few seeds. Prints the slowest boards of each shape as rows for the table in
// DealBoards.cpp, with the time of the plain dealer beside them.
// With --objective ratio it climbs on the game's time divided by the plain dealer's instead:
// the boards where the game's dealer is furthest from being always the faster one.
//
//   deal_board_search climb [--trace FILE] [--steps N] [--keep K] [--random N] [--objective time|ratio]
//                           [--orientations one|all]
//   deal_board_search orientations [--show N]
//   deal_board_search typical --trace FILE [--show N]
//   deal_board_search slowest --trace FILE [--show N]
//   deal_board_search each --trace FILE [--show N]
//
// `typical` times every deal of a `blocks sim --trace` file with the pool the game used and
// prints the spread, and some mid-game boards for the typical table. `slowest` deals every
// board of the trace in many single orders and prints the slowest single deals, each with the
// seed that replays it (the climb looks at means over orders, which hide a slow order).
// `each` deals every deal of the trace once, in an order of its own, and prints the slowest.
// With --orientations all, the climb costs each board as the slowest of its eight orientations
// (turned and mirrored) and prints it in that one. `orientations` deals every board of the
// table in its eight orientations and prints the slowest medians, those over 5 us and those
// where the plain dealer is faster.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "puzzle/Geometric.h"
#include "puzzle/Logic.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "reference/DealBoards.h"
#include "reference/ReferenceDeal.h"

namespace {

using namespace blocks::puzzle;
using blocks::reference::PoolKind;

constexpr int kSide = 8;
constexpr int kOrders = 4;     // generator states each board is dealt from
constexpr int kRepeats = 3;    // runs per state; the fastest counts
constexpr int kPoolSeeds = 4;  // pools differ in their corner and L pieces

struct Start {
    std::string name;
    Shape shape;
    Grid board;
};

Grid EmptyBoard(Shape shape) {
    Geometric geometric;
    geometric.SetupBoard(shape);
    return geometric.values;
}

using Dealer = std::function<PieceList(const Grid&, Shape, PieceList&)>;

PieceList GameDealer(const Grid& board, Shape shape, PieceList& pool) { return Logic::RenewBlocks(board, shape, pool); }
PieceList PlainDealer(const Grid& board, Shape shape, PieceList& pool) {
    return blocks::reference::RenewBlocks(board, shape, pool);
}

// The fastest of a few runs of one deal from the generator seeded with `seed`, in microseconds.
double OneDealMicros(const Dealer& deal, const Grid& board, Shape shape, const PieceList& pool, std::uint64_t seed,
                     int repeats) {
    double best = 1e18;
    for (int run = 0; run < repeats; ++run) {
        Random::Seed(seed);
        PieceList copy = pool;
        const auto start = std::chrono::steady_clock::now();
        deal(board, shape, copy);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Mean over a few generator states of the fastest of a few runs, in microseconds.
double DealMicros(const Dealer& deal, const Grid& board, Shape shape, const PieceList& pool, int orders = kOrders,
                  int repeats = kRepeats) {
    double total = 0;
    for (int order = 0; order < orders; ++order) {
        total += OneDealMicros(deal, board, shape, pool, 1000 + static_cast<std::uint64_t>(order), repeats);
    }
    return total / orders;
}

PieceList PoolFromSeed(PoolKind kind, std::uint64_t seed) {
    Random::Seed(seed);
    return blocks::reference::BuildPool(kind);
}

struct Costed {
    double micros = 0;  // or the ratio to the plain dealer's time
    PoolKind pool = PoolKind::Extreme;
    std::uint64_t poolSeed = 1;
    int orientation = 0;  // the slowest, with --orientations all
};

constexpr std::array<PoolKind, 4> kPools{PoolKind::Easy, PoolKind::Medium, PoolKind::Hard, PoolKind::Extreme};

bool g_ratio = false;  // --objective ratio
int g_orientations = 1;  // --orientations all: 8

// The slowest of the pools for this board (or the one furthest behind the plain dealer), and
// with --orientations all, of its eight orientations.
Costed WorstPool(const Grid& board, Shape shape) {
    Costed worst;
    for (int orientation = 0; orientation < g_orientations; ++orientation) {
        const Grid turned = blocks::reference::Oriented(board, orientation);
        for (PoolKind kind : kPools) {
            for (std::uint64_t seed = 1; seed <= kPoolSeeds; ++seed) {
                const PieceList pool = PoolFromSeed(kind, seed);
                double cost = DealMicros(GameDealer, turned, shape, pool);
                if (g_ratio) cost /= DealMicros(PlainDealer, turned, shape, pool, kOrders, 1);
                if (cost > worst.micros) worst = {cost, kind, seed, orientation};
            }
        }
    }
    return worst;
}

// ---- starts -----------------------------------------------------------------------------

// A board of the shape whose free cells are filled where `filled` says so.
Grid Painted(Shape shape, const std::function<bool(int x, int y)>& filled) {
    Grid board = EmptyBoard(shape);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (board.At(x, y) == 0 && filled(x, y)) board.Set(x, y, 1);
        }
    }
    return board;
}

int RingOf(int x, int y) { return std::min({x, y, kSide - 1 - x, kSide - 1 - y}); }

struct HoleShape {
    const char* name;
    std::vector<std::pair<int, int>> cells;
};

const std::vector<HoleShape>& HoleShapes() {
    static const std::vector<HoleShape> shapes{
        {"single", {{0, 0}}},
        {"domino", {{0, 0}, {1, 0}}},
        {"upright_domino", {{0, 0}, {0, 1}}},
        {"corner", {{0, 0}, {1, 0}, {1, 1}}},
        {"corner2", {{0, 0}, {0, 1}, {1, 1}}},
        {"corner3", {{1, 0}, {0, 1}, {1, 1}}},
        {"corner4", {{0, 0}, {1, 0}, {0, 1}}},
        {"square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"bar3", {{0, 0}, {1, 0}, {2, 0}}},
        {"upright_bar3", {{0, 0}, {0, 1}, {0, 2}}},
        {"plus", {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}},
        {"ell", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
    };
    return shapes;
}

struct HolePattern {
    std::string name;
    std::function<bool(int x, int y)> isHole;  // true where a cell is left empty
};

void AddPatternStarts(std::vector<Start>& starts) {
    std::vector<HolePattern> holes;
    auto add = [&](std::string name, std::function<bool(int, int)> isHole) {
        holes.push_back({std::move(name), std::move(isHole)});
    };
    add("checkerboard", [](int x, int y) { return (x + y) % 2 == 0; });
    add("checkerboard2", [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; });
    for (int k = 2; k <= 4; ++k) {
        for (int o = 0; o < k; ++o) {
            const std::string suffix = std::to_string(k) + "_" + std::to_string(o);
            add("columns" + suffix, [k, o](int x, int) { return x % k == o; });
            add("rows" + suffix, [k, o](int, int y) { return y % k == o; });
            add("diagonal" + suffix, [k, o](int x, int y) { return (x + y) % k == o; });
            add("antidiagonal" + suffix, [k, o](int x, int y) { return (x - y + 8) % k == o; });
        }
    }
    for (const HoleShape& shape : HoleShapes()) {
        for (int dx = 2; dx <= 4; ++dx) {
            for (int dy = 2; dy <= 4; ++dy) {
                for (int shift = 0; shift < 2; ++shift) {
                    const std::string name = std::string(shape.name) + "_lattice" + std::to_string(dx) +
                                             std::to_string(dy) + (shift ? "_brick" : "");
                    add(name, [&shape, dx, dy, shift](int x, int y) {
                        for (auto [cx, cy] : shape.cells) {
                            const int ox = x - cx, oy = y - cy;
                            if (ox < 0 || oy < 0 || oy % dy != 0) continue;
                            if ((ox + (shift ? (oy / dy) * (dx / 2) : 0)) % dx == 0) return true;
                        }
                        return false;
                    });
                }
            }
        }
    }
    for (int q = 0; q < 3; ++q) {
        const std::string ring = std::to_string(q);
        add("ring" + ring, [q](int x, int y) { return RingOf(x, y) == q; });
        add("ring" + ring + "_alternate", [q](int x, int y) { return RingOf(x, y) == q && (x + y) % 2 == 0; });
        add("rings_but" + ring, [q](int x, int y) { return RingOf(x, y) != q && (x + y) % 2 == 0; });
    }
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        const std::string shapeName = shape == Shape::QUAD ? "ring_" : "";
        for (const HolePattern& pattern : holes) {
            starts.push_back({shapeName + pattern.name, shape, Painted(shape, [&](int x, int y) { return !pattern.isHole(x, y); })});
            starts.push_back({shapeName + pattern.name + "_inverse", shape, Painted(shape, pattern.isHole)});
        }
    }
}

void AddRandomStarts(std::vector<Start>& starts, int count, std::mt19937& random) {
    for (int i = 0; i < count; ++i) {
        const Shape shape = i % 2 == 0 ? Shape::FULL : Shape::QUAD;
        std::bernoulli_distribution fill(0.35 + 0.5 * (i % 10) / 9.0);
        starts.push_back({"random" + std::to_string(i), shape, Painted(shape, [&](int, int) { return fill(random); })});
    }
}

struct TraceDeal {
    Shape shape;
    Grid board;
    int score = 0;
    std::array<int, 3> thresholds{100, 150, 180};
    int game = 0;
    int index = 0;  // deals before this one in its game
    int ofGame = 0;  // deals of its game
};

std::vector<TraceDeal> ReadTrace(const std::string& path) {
    std::vector<TraceDeal> deals;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::map<int, Shape> shapes;
    std::map<int, std::array<int, 3>> thresholds;
    std::map<int, int> counts;
    std::string line;
    while (std::getline(file, line)) {
        const auto event = blocks::json::ParseUntrusted(line);
        const int game = event.value("game", 0);
        if (event["event"] == "start") {
            shapes[game] = event["shape"] == "QUAD" ? Shape::QUAD : Shape::FULL;
            thresholds[game] = event["thresholds"].get<std::array<int, 3>>();
        } else if (event["event"] == "deal") {
            deals.push_back({shapes[game], Grid::FromRows(event["board"].get<Rows>()), event["score"].get<int>(),
                             thresholds[game], game, counts[game]++, 0});
        }
    }
    for (TraceDeal& deal : deals) deal.ofGame = counts[deal.game];
    return deals;
}

// ---- climbing ---------------------------------------------------------------------------

struct Found {
    std::string name;
    Shape shape;
    Grid board;
    Costed cost;
};

Found Climb(const Start& start, int steps, std::mt19937& random) {
    Grid board = start.board;
    Costed cost = WorstPool(board, start.shape);
    std::uniform_int_distribution<int> cell(0, kSide - 1), kind(0, 3);
    for (int step = 0; step < steps; ++step) {
        Grid trial = board;
        const int x = cell(random), y = cell(random);
        const int mutation = kind(random);
        auto flip = [&](int fx, int fy) {
            if (fx < kSide && fy < kSide && trial.At(fx, fy) >= 0) trial.Set(fx, fy, trial.At(fx, fy) == 0 ? 1 : 0);
        };
        flip(x, y);
        if (mutation == 1) flip(x + 1, y);
        if (mutation == 2) flip(x, y + 1);
        if (mutation == 3) flip(cell(random), cell(random));  // moves a cell when the two differ
        if (trial == board) continue;
        const Costed trialCost = WorstPool(trial, start.shape);
        if (trialCost.micros >= cost.micros) {
            board = trial;
            cost = trialCost;
        }
    }
    return {start.name, start.shape, board, cost};
}

const char* PoolName(PoolKind kind);

// A board's rows as the table writes them: "r0", "r1", ...
void PrintRows(const Grid& board) {
    const auto rows = blocks::reference::ToRows(board);
    for (size_t y = 0; y < rows.size(); ++y) std::printf("\"%s\"%s", rows[y].c_str(), y + 1 < rows.size() ? ", " : "");
}

// The board is printed in its slowest orientation.
void PrintRow(const Found& found, const std::string& name) {
    const Grid board = blocks::reference::Oriented(found.board, found.cost.orientation);
    const PieceList pool = PoolFromSeed(found.cost.pool, found.cost.poolSeed);
    const double fast = DealMicros(GameDealer, board, found.shape, pool, 16, 5);
    const double plain = DealMicros(PlainDealer, board, found.shape, pool, 4, 1);
    std::printf("        {\"%s\", Shape::%s, PoolKind::%s, %llu,\n         {", name.c_str(),
                found.shape == Shape::QUAD ? "QUAD" : "FULL", PoolName(found.cost.pool),
                static_cast<unsigned long long>(found.cost.poolSeed));
    PrintRows(board);
    std::printf("}},  // fast %.2f us, plain %.0f us\n", fast, plain);
}

int RunClimb(const std::vector<std::string>& traces, int steps, int keep, int randomStarts) {
    std::mt19937 random(2024);
    std::vector<Start> starts;
    AddPatternStarts(starts);
    AddRandomStarts(starts, randomStarts, random);
    for (const std::string& path : traces) {
        // The slowest deals of the simulated games.
        std::vector<Found> deals;
        for (const TraceDeal& deal : ReadTrace(path)) {
            deals.push_back({"game" + std::to_string(deal.game) + "_deal" + std::to_string(deal.index), deal.shape,
                             deal.board, WorstPool(deal.board, deal.shape)});
        }
        std::sort(deals.begin(), deals.end(), [](const Found& a, const Found& b) { return a.cost.micros > b.cost.micros; });
        for (size_t i = 0; i < deals.size() && i < 20; ++i) starts.push_back({deals[i].name, deals[i].shape, deals[i].board});
    }
    // A first look at every start, then the climb from the slowest starts of each shape.
    std::vector<Found> looked;
    for (const Start& start : starts) looked.push_back({start.name, start.shape, start.board, WorstPool(start.board, start.shape)});
    std::sort(looked.begin(), looked.end(), [](const Found& a, const Found& b) { return a.cost.micros > b.cost.micros; });
    std::fprintf(stderr, "%zu starts; worst start %s %.2f\n", looked.size(), looked.front().name.c_str(),
                 looked.front().cost.micros);
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        std::vector<Found> climbed;
        int climbs = 0;
        for (const Found& start : looked) {
            if (start.shape != shape || climbs++ >= 3 * keep) continue;
            climbed.push_back(Climb({start.name, start.shape, start.board}, steps, random));
            std::fprintf(stderr, "  %-28s %7.2f -> %7.2f\n", start.name.c_str(), start.cost.micros,
                         climbed.back().cost.micros);
        }
        std::sort(climbed.begin(), climbed.end(), [](const Found& a, const Found& b) { return a.cost.micros > b.cost.micros; });
        std::vector<Found> kept;
        for (const Found& found : climbed) {
            if (static_cast<int>(kept.size()) >= keep) break;
            if (std::none_of(kept.begin(), kept.end(), [&](const Found& k) { return k.board == found.board; })) kept.push_back(found);
        }
        for (const Found& found : kept) PrintRow(found, found.name);
    }
    return 0;
}

// ---- typical boards ---------------------------------------------------------------------

PoolKind PoolForScore(int score, const std::array<int, 3>& thresholds) {
    if (score <= thresholds[0]) return PoolKind::Easy;
    if (score <= thresholds[1]) return PoolKind::Medium;
    if (score <= thresholds[2]) return PoolKind::Hard;
    return PoolKind::Extreme;
}

const char* PoolName(PoolKind kind) {
    switch (kind) {
        case PoolKind::Easy: return "Easy";
        case PoolKind::Medium: return "Medium";
        case PoolKind::Hard: return "Hard";
        case PoolKind::Extreme: break;
    }
    return "Extreme";
}

int RunTypical(const std::string& path, int show) {
    const std::vector<TraceDeal> deals = ReadTrace(path);
    struct Timed {
        const TraceDeal* deal;
        double fast, plain;
    };
    std::vector<Timed> timed;
    for (const TraceDeal& deal : deals) {
        const PieceList pool = PoolFromSeed(PoolForScore(deal.score, deal.thresholds), 1);
        timed.push_back({&deal, DealMicros(GameDealer, deal.board, deal.shape, pool, 2, 3),
                         DealMicros(PlainDealer, deal.board, deal.shape, pool, 2, 1)});
    }
    if (timed.empty()) return 0;
    auto percentile = [&](auto field, double share) {
        std::vector<double> values;
        for (const Timed& t : timed) values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
    };
    std::printf("%zu deals\n", timed.size());
    for (double share : {0.5, 0.9, 0.99, 1.0}) {
        std::printf("  %5.1f%%  fast %8.2f us  plain %10.2f us\n", share * 100, percentile(&Timed::fast, share),
                    percentile(&Timed::plain, share));
    }
    // Mid-game boards: the middle deal of the longest games.
    std::vector<const Timed*> middle;
    for (const Timed& t : timed) {
        if (t.deal->index == t.deal->ofGame / 2 && t.deal->ofGame >= 6) middle.push_back(&t);
    }
    std::sort(middle.begin(), middle.end(), [](const Timed* a, const Timed* b) { return a->deal->ofGame > b->deal->ofGame; });
    for (size_t i = 0; i < middle.size() && static_cast<int>(i) < show; ++i) {
        const TraceDeal& deal = *middle[i]->deal;
        std::printf("        {\"game%d_deal%d\", Shape::%s, PoolKind::%s, 1,\n         {", deal.game, deal.index,
                    deal.shape == Shape::QUAD ? "QUAD" : "FULL",
                    PoolName(PoolForScore(deal.score, deal.thresholds)));
        PrintRows(deal.board);
        std::printf("}},  // fast %.2f us, plain %.1f us\n", middle[i]->fast, middle[i]->plain);
    }
    return 0;
}

// ---- slowest single deals ----------------------------------------------------------------

constexpr int kSingleOrders = 64;

// The slowest of many single deals of one board, with the seeds that replay it.
struct SlowDeal {
    double micros = 0;
    std::uint64_t poolSeed = 1;
    std::uint64_t dealSeed = 1;
};

SlowDeal SlowestOrder(const Grid& board, Shape shape, PoolKind kind) {
    SlowDeal slowest;
    for (int order = 0; order < kSingleOrders; ++order) {
        const std::uint64_t poolSeed = 1 + static_cast<std::uint64_t>(order % kPoolSeeds);
        const std::uint64_t dealSeed = 5000 + static_cast<std::uint64_t>(order);
        const double micros = OneDealMicros(GameDealer, board, shape, PoolFromSeed(kind, poolSeed), dealSeed, kRepeats);
        if (micros > slowest.micros) slowest = {micros, poolSeed, dealSeed};
    }
    return slowest;
}

struct TimedDeal {
    const TraceDeal* deal;
    PoolKind kind;
    SlowDeal slow;
};

// The slowest first, as rows for the table, each with the seeds that replay it.
int PrintSlowest(std::vector<TimedDeal>& timed, int show) {
    std::sort(timed.begin(), timed.end(), [](const TimedDeal& a, const TimedDeal& b) { return a.slow.micros > b.slow.micros; });
    for (size_t i = 0; i < timed.size() && static_cast<int>(i) < show; ++i) {
        const TimedDeal& t = timed[i];
        const double plain =
            OneDealMicros(PlainDealer, t.deal->board, t.deal->shape, PoolFromSeed(t.kind, t.slow.poolSeed), t.slow.dealSeed, 1);
        std::printf("        {\"game%d_deal%d\", Shape::%s, PoolKind::%s, %llu,\n         {", t.deal->game, t.deal->index,
                    t.deal->shape == Shape::QUAD ? "QUAD" : "FULL", PoolName(t.kind),
                    static_cast<unsigned long long>(t.slow.poolSeed));
        PrintRows(t.deal->board);
        std::printf("},\n         %llu},  // fast %.2f us, plain %.0f us\n", static_cast<unsigned long long>(t.slow.dealSeed),
                    t.slow.micros, plain);
    }
    return 0;
}

int RunSlowest(const std::string& path, int show) {
    const std::vector<TraceDeal> deals = ReadTrace(path);
    std::vector<TimedDeal> timed;
    for (const TraceDeal& deal : deals) {
        const PoolKind kind = PoolForScore(deal.score, deal.thresholds);
        timed.push_back({&deal, kind, SlowestOrder(deal.board, deal.shape, kind)});
    }
    return PrintSlowest(timed, show);
}

// Every deal of the trace once, each in an order of its own (seed 5000 + its place in the
// trace) with the pool from seed 1: the spread of a whole simulated game's deals, where
// `slowest` looks for each board's slowest order.
int RunEach(const std::string& path, int show) {
    const std::vector<TraceDeal> deals = ReadTrace(path);
    std::vector<TimedDeal> timed;
    for (size_t i = 0; i < deals.size(); ++i) {
        const TraceDeal& deal = deals[i];
        const PoolKind kind = PoolForScore(deal.score, deal.thresholds);
        const std::uint64_t dealSeed = 5000 + static_cast<std::uint64_t>(i);
        const double micros = OneDealMicros(GameDealer, deal.board, deal.shape, PoolFromSeed(kind, 1), dealSeed, kRepeats);
        timed.push_back({&deal, kind, {micros, 1, dealSeed}});
    }
    return PrintSlowest(timed, show);
}

// ---- the table in every orientation -------------------------------------------------------

// The median over many orders of the fastest of a few runs, in microseconds; a board that
// names its order is dealt from that order alone.
double MedianDealMicros(const Dealer& deal, const Grid& board, Shape shape, const PieceList& pool, std::uint64_t dealSeed,
                        int orders, int repeats) {
    std::vector<double> times;
    for (int order = 0; order < orders; ++order) {
        const std::uint64_t seed = dealSeed != 0 ? dealSeed : 1000 + static_cast<std::uint64_t>(order);
        times.push_back(OneDealMicros(deal, board, shape, pool, seed, repeats));
    }
    std::nth_element(times.begin(), times.begin() + orders / 2, times.end());
    return times[static_cast<size_t>(orders / 2)];
}

// Every board of the table in its eight orientations, with its own pool: per board, the
// slowest orientation's median and the plain dealer's on it; then the orientations over the
// bound and those where the game's dealer is the slower.
int RunOrientations(int show) {
    constexpr double kBoundMicros = 5;
    constexpr int kMedianOrders = 16;
    std::vector<blocks::reference::DealBoard> boards = blocks::reference::WorstBoards();
    boards.insert(boards.end(), blocks::reference::TypicalBoards().begin(), blocks::reference::TypicalBoards().end());
    struct Timed {
        std::string name;
        double fast;
        double plain;
    };
    std::vector<Timed> slowest;  // per board
    std::vector<Timed> over, behind;
    for (const auto& board : boards) {
        const PieceList pool = blocks::reference::PoolOf(board);
        Timed worst{"", -1, 0};
        for (int orientation = 0; orientation < blocks::reference::kOrientations; ++orientation) {
            const auto turned = blocks::reference::Oriented(board, orientation);
            const Grid grid = blocks::reference::ToGrid(turned);
            const Timed timed{turned.name, MedianDealMicros(GameDealer, grid, board.shape, pool, board.dealSeed, kMedianOrders, 3),
                              MedianDealMicros(PlainDealer, grid, board.shape, pool, board.dealSeed, kMedianOrders / 4, 1)};
            if (timed.fast > kBoundMicros) over.push_back(timed);
            if (timed.fast > timed.plain) behind.push_back(timed);
            if (timed.fast > worst.fast) worst = timed;
        }
        slowest.push_back(worst);
    }
    const auto bySlowest = [](const Timed& a, const Timed& b) { return a.fast > b.fast; };
    std::sort(slowest.begin(), slowest.end(), bySlowest);
    std::printf("slowest orientation of each board, median of %d orders (us):\n", kMedianOrders);
    for (size_t i = 0; i < slowest.size() && static_cast<int>(i) < show; ++i) {
        std::printf("  %-56s fast %6.2f  plain %9.1f\n", slowest[i].name.c_str(), slowest[i].fast, slowest[i].plain);
    }
    std::printf("orientations over %.0f us: %zu of %zu\n", kBoundMicros, over.size(), boards.size() * blocks::reference::kOrientations);
    for (const Timed& timed : over) std::printf("  %-56s fast %6.2f\n", timed.name.c_str(), timed.fast);
    std::printf("orientations where the plain dealer is faster: %zu\n", behind.size());
    for (const Timed& timed : behind) std::printf("  %-56s fast %6.2f  plain %6.2f\n", timed.name.c_str(), timed.fast, timed.plain);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    std::vector<std::string> traces;
    int steps = 1500, keep = 4, randomStarts = 40, show = 6;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--trace") traces.push_back(value);
        else if (option == "--steps") steps = std::atoi(value.c_str());
        else if (option == "--keep") keep = std::atoi(value.c_str());
        else if (option == "--random") randomStarts = std::atoi(value.c_str());
        else if (option == "--show") show = std::atoi(value.c_str());
        else if (option == "--objective" && (value == "time" || value == "ratio")) g_ratio = value == "ratio";
        else if (option == "--orientations" && (value == "one" || value == "all")) g_orientations = value == "all" ? 8 : 1;
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (command == "climb") return RunClimb(traces, steps, keep, randomStarts);
    if (command == "typical" && !traces.empty()) return RunTypical(traces.front(), show);
    if (command == "slowest" && !traces.empty()) return RunSlowest(traces.front(), show);
    if (command == "each" && !traces.empty()) return RunEach(traces.front(), show);
    if (command == "orientations") return RunOrientations(show);
    std::fprintf(stderr, "usage: deal_board_search climb [--trace FILE] [--steps N] [--keep K] [--random N] [--objective time|ratio]\n"
                         "                                [--orientations one|all]\n"
                         "       deal_board_search orientations [--show N]\n"
                         "       deal_board_search typical --trace FILE [--show N]\n"
                         "       deal_board_search slowest --trace FILE [--show N]\n"
                         "       deal_board_search each --trace FILE [--show N]\n");
    return 2;
}
