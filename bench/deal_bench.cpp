// One deal on each board of the dealer's table, by the game's dealer and by the plain
// reference dealer, under the same names so the two can be paired:
//   RenewWorstCase_{Reference,Fast}/<board>  the slowest boards the board search found;
//   RenewTypical_{Reference,Fast}/<board>    empty boards and boards from simulated games.
// Each iteration deals from the next state of the generator, so a run averages over orders,
// except on boards that name the one order to deal (the slowest deals of simulated games).
#include <benchmark/benchmark.h>

#include <string>

#include "puzzle/Logic.h"
#include "puzzle/Random.h"
#include "reference/DealBoards.h"
#include "reference/ReferenceDeal.h"

namespace {

using namespace blocks::puzzle;
using blocks::reference::DealBoard;

using Dealer = PieceList (*)(const Grid&, Shape, PieceList&);

void Deal(benchmark::State& state, const DealBoard& board, Dealer deal) {
    const Grid grid = blocks::reference::ToGrid(board);
    const PieceList pool = blocks::reference::PoolOf(board);
    Random::Seed(1000);
    for (auto _ : state) {
        if (board.dealSeed != 0) {
            state.PauseTiming();
            Random::Seed(board.dealSeed);
            state.ResumeTiming();
        }
        PieceList order = pool;
        benchmark::DoNotOptimize(deal(grid, board.shape, order));
    }
    state.SetLabel(board.shape == Shape::QUAD ? "QUAD" : "FULL");
}

PieceList Fast(const Grid& grid, Shape shape, PieceList& pool) { return Logic::RenewBlocks(grid, shape, pool); }
PieceList Reference(const Grid& grid, Shape shape, PieceList& pool) {
    return blocks::reference::RenewBlocks(grid, shape, pool);
}

void Register(const std::string& family, const std::vector<DealBoard>& boards) {
    for (const auto& [name, dealer] : {std::pair{"_Reference/", &Reference}, std::pair{"_Fast/", &Fast}}) {
        for (const DealBoard& board : boards) {
            benchmark::RegisterBenchmark((family + name + std::string(board.name)).c_str(), Deal, board, dealer)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

const bool registered = [] {
    Register("RenewWorstCase", blocks::reference::WorstBoards());
    Register("RenewTypical", blocks::reference::TypicalBoards());
    return true;
}();

}  // namespace
