// Counts the instructions the game's dealer spends on each board of the dealer's table, under
// callgrind: counting is on only inside the deal, and the totals are dumped once per board.
// Counts, unlike times, repeat exactly whatever else the machine does, so a change is judged
// board by board. Run through deal_instructions.sh, which prints thousands of instructions per
// deal for each board:
//
//   bench/reference/deal_instructions.sh build [NAME_SUBSTRING]
//
// Each board is dealt kDeals times from successive generator states after the benchmark's
// seed, or from its own seed every time where the table names one.
#include <cstdio>
#include <string>
#include <string_view>

#include <valgrind/callgrind.h>

#include "puzzle/Logic.h"
#include "puzzle/Random.h"
#include "reference/DealBoards.h"

namespace {

using namespace blocks::puzzle;
using blocks::reference::DealBoard;

constexpr int kDeals = 16;
constexpr std::uint64_t kBenchmarkSeed = 1000;  // as the benchmark seeds the generator

void Count(const DealBoard& board) {
    const Grid grid = blocks::reference::ToGrid(board);
    const PieceList pool = blocks::reference::PoolOf(board);
    PieceList warm = pool;
    Logic::RenewBlocks(grid, board.shape, warm);  // tables built once per run are not counted
    Random::Seed(kBenchmarkSeed);
    CALLGRIND_ZERO_STATS;
    for (int deal = 0; deal < kDeals; ++deal) {
        if (board.dealSeed != 0) Random::Seed(board.dealSeed);
        PieceList order = pool;
        CALLGRIND_TOGGLE_COLLECT;
        const PieceList triple = Logic::RenewBlocks(grid, board.shape, order);
        CALLGRIND_TOGGLE_COLLECT;
        if (triple.size() != 3) std::printf("%s: no triple\n", std::string(board.name).c_str());
    }
    std::printf("%s\n", std::string(board.name).c_str());
    CALLGRIND_DUMP_STATS;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view only = argc > 1 ? argv[1] : "";
    if (!RUNNING_ON_VALGRIND) std::printf("not under valgrind: run through deal_instructions.sh\n");
    std::printf("deals per board: %d\n", kDeals);
    for (const auto* table : {&blocks::reference::WorstBoards(), &blocks::reference::TypicalBoards()}) {
        for (const DealBoard& board : *table) {
            if (board.name.find(only) != std::string_view::npos) Count(board);
        }
    }
    return 0;
}
