// One deal on each board of the dealer's table, by the game's dealer and by the plain
// reference dealer, under the same names so the two can be paired:
//   RenewWorstCase_{Reference,Fast}/<board>  the slowest boards the board search found;
//   RenewTypical_{Reference,Fast}/<board>    empty boards and boards from simulated games;
//   RenewTurned_{Reference,Fast}/<board>_<orientation>  both tables turned and mirrored;
//   RenewSequence_{Reference,Fast}/<board>   deals in sequence, as a game meets them.
// Each iteration deals from the next state of the generator, so a run averages over orders,
// except on boards that name the one order to deal (the slowest deals of simulated games).
// One deal repeated on one board trains the branch predictor; the sequences deal a board
// that moves on as in a game, and time each deal on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "puzzle/Logic.h"
#include "puzzle/Random.h"
#include "reference/DealBoards.h"
#include "reference/ReferenceDeal.h"
#include "sim/Player.h"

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

// Places the dealt pieces one by one where the simulator's player would, clearing after each
// as the game does; false once one of them fits nowhere.
bool PlaceAsThePlayer(Grid& board, Shape shape, const PieceList& dealt) {
    std::vector<const Grid*> slots(dealt.begin(), dealt.end());
    for (size_t placed = 0; placed < dealt.size(); ++placed) {
        const auto move = blocks::sim::ChooseMove(board, shape, slots);
        if (!move) return false;
        Logic::Insert(board, *slots[static_cast<size_t>(move->slot)], move->x, move->y);
        Flags colums, rows, quads;
        if (shape == Shape::QUAD) {
            Logic::CollectQuad(board, quads);
        } else {
            Logic::Collect(board, colums, rows);
        }
        slots[static_cast<size_t>(move->slot)] = nullptr;
    }
    return true;
}

// From the board: deal from a pool built afresh, as every deal of a game builds one, place
// the three pieces, deal again; a game that runs out of room starts over from the board.
// Only the deals are timed; the counters give their spread, p50, p99 and the slowest.
void DealSequence(benchmark::State& state, const DealBoard& board, Dealer deal) {
    const Grid start = blocks::reference::ToGrid(board);
    Grid grid = start;
    Random::Seed(1000);
    std::vector<double> micros;
    for (auto _ : state) {
        PieceList pool = blocks::reference::BuildPool(board.pool);
        const auto begin = std::chrono::steady_clock::now();
        const PieceList dealt = deal(grid, board.shape, pool);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        if (!PlaceAsThePlayer(grid, board.shape, dealt)) grid = start;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double share) { return micros[static_cast<size_t>(share * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.SetLabel(board.shape == Shape::QUAD ? "QUAD" : "FULL");
}

PieceList Fast(const Grid& grid, Shape shape, PieceList& pool) { return Logic::RenewBlocks(grid, shape, pool); }
PieceList Reference(const Grid& grid, Shape shape, PieceList& pool) {
    return blocks::reference::RenewBlocks(grid, shape, pool);
}

// minTime: seconds each figure runs at least, where not Google Benchmark's default.
void Register(const std::string& family, const std::vector<DealBoard>& boards, double minTime = 0) {
    for (const auto& [name, dealer] : {std::pair{"_Reference/", &Reference}, std::pair{"_Fast/", &Fast}}) {
        for (const DealBoard& board : boards) {
            auto* benchmark = benchmark::RegisterBenchmark((family + name + board.name).c_str(), Deal, board, dealer)
                                  ->Unit(benchmark::kMicrosecond);
            if (minTime > 0) benchmark->MinTime(minTime);
        }
    }
}

void RegisterSequences(const std::vector<DealBoard>& boards) {
    for (const auto& [name, dealer] : {std::pair{"_Reference/", &Reference}, std::pair{"_Fast/", &Fast}}) {
        for (const DealBoard& board : boards) {
            benchmark::RegisterBenchmark((std::string("RenewSequence") + name + board.name).c_str(), DealSequence, board, dealer)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// The turned boards are many: a shorter run each keeps the family to a few minutes.
constexpr double kTurnedMinTime = 0.05;

const bool registered = [] {
    Register("RenewWorstCase", blocks::reference::WorstBoards());
    Register("RenewTypical", blocks::reference::TypicalBoards());
    std::vector<DealBoard> both = blocks::reference::WorstBoards();
    both.insert(both.end(), blocks::reference::TypicalBoards().begin(), blocks::reference::TypicalBoards().end());
    Register("RenewTurned", blocks::reference::TurnedBoards(both), kTurnedMinTime);
    RegisterSequences(blocks::reference::TypicalBoards());
    return true;
}();

}  // namespace
