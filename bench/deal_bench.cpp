// Worst-case deals: boards on which no triple of the pool can be placed, so both dealers go
// through every candidate. The boards were found by bench/reference/WorstBoardSearch.cpp
// (hill climbing on the fast dealer's time); the same index names the same board in both
// benchmarks so the two can be paired.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "puzzle/Geometric.h"
#include "puzzle/Logic.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"
#include "reference/ReferenceDeal.h"

namespace {

using namespace blocks::puzzle;

struct WorstBoard {
    Shape shape;
    std::vector<std::string> rows;  // '.' empty, '#' blocked, 'x' a piece
};

const std::vector<WorstBoard>& Boards() {
    static const std::vector<WorstBoard> boards{
        // The checkerboard, for comparison: only single cells fit, and never two of them.
        {Shape::FULL, {".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {Shape::FULL, {".x.x...x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {Shape::FULL, {".x.x.x.x", "xxx.xxx.", ".x.x.x.x", "x.x.x.x.", ".xxx.xxx", "x.xxx.x.", ".xxx.x.x", "..x.xxx."}},
        {Shape::FULL, {".x.x...x", "x.x.x.x.", "xx.x.xxx", "x.x.x.x.", ".xxx.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {Shape::QUAD, {".x.x.xxx", "x.x.x.x.", "xx.x.xxx", ".xx##.x.", "xx.##x..", "x.x.xxx.", ".x.x.x.x", "x.x.x.x."}},
        {Shape::QUAD, {".xxxxxx.", "x.x.xxxx", ".x...x.x", "x.x##.xx", ".x.##xx.", "xxxxxxxx", ".xxxxxx.", "x.xx.x.x"}},
        {Shape::QUAD, {".x.x.x.x", "x.x.x.xx", "xx...xxx", "x.x##.x.", ".x.##xxx", "xxxxxxx.", ".x.x.x.x", "x.x.x.x."}},
        {Shape::QUAD, {".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x##xxx", ".x.##x.x", "x.x.x.x.", ".x.x.x.x", "xxx.x..."}},
    };
    return boards;
}

Grid ToGrid(const WorstBoard& board) {
    Grid grid(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            char cell = board.rows[y][x];
            grid.Set(x, y, cell == '.' ? 0 : cell == '#' ? -1 : 1);
        }
    }
    return grid;
}

// The largest pool: every ordered triple of its 16 entries is a candidate.
PieceList WorstPool() {
    Random::Seed(1);
    return Pattern::Extreme();
}

template <typename Dealer>
void RunWorstCase(benchmark::State& state, Dealer&& deal) {
    const WorstBoard& board = Boards().at(static_cast<size_t>(state.range(0)));
    const Grid grid = ToGrid(board);
    const PieceList pool = WorstPool();
    for (auto _ : state) {
        PieceList order = pool;
        benchmark::DoNotOptimize(deal(grid, board.shape, order));
    }
    state.SetLabel(board.shape == Shape::QUAD ? "QUAD" : "FULL");
}

void RenewWorstCase_Fast(benchmark::State& state) {
    RunWorstCase(state, [](const Grid& grid, Shape shape, PieceList& pool) {
        return Logic::RenewBlocks(grid, shape, pool);
    });
}

void RenewWorstCase_Reference(benchmark::State& state) {
    RunWorstCase(state, [](const Grid& grid, Shape shape, PieceList& pool) {
        return blocks::reference::RenewBlocks(grid, shape, pool);
    });
}

void AllBoards(benchmark::internal::Benchmark* benchmark) {
    benchmark->DenseRange(0, static_cast<int>(Boards().size()) - 1)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(RenewWorstCase_Reference)->Apply(AllBoards);
BENCHMARK(RenewWorstCase_Fast)->Apply(AllBoards);
