// Searches for boards on which no triple of the pool can be dealt and the fast dealer works
// hardest: hill climbing from random boards, one cell flipped per step, keeping a flip when
// the board still has no acceptable triple and the deal got slower. Prints the boards found
// as text rows for the benchmark's table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "puzzle/Geometric.h"
#include "puzzle/Logic.h"
#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

namespace {

using namespace blocks::puzzle;

bool HasAcceptableTriple(const Grid& board, Shape shape, const PieceList& pool) {
    PieceList order = pool;
    PieceList deal = Logic::RenewBlocks(board, shape, order);
    int singles = 0;
    for (const Grid* piece : deal) singles += Pattern::IsSingleCell(*piece) ? 1 : 0;
    return singles < 2 && Logic::IsAvaliable(board, deal, shape);
}

double DealMicroseconds(const Grid& board, Shape shape, const PieceList& pool) {
    double best = 1e18;
    for (int run = 0; run < 7; ++run) {
        PieceList order = pool;
        auto start = std::chrono::steady_clock::now();
        Logic::RenewBlocks(board, shape, order);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Print(const Grid& board, Shape shape, double micros) {
    std::printf("    {Shape::%s, {", shape == Shape::QUAD ? "QUAD" : "FULL");
    for (int y = 0; y < 8; ++y) {
        std::printf("\"");
        for (int x = 0; x < 8; ++x) std::printf("%c", board.At(x, y) == 0 ? '.' : board.At(x, y) < 0 ? '#' : 'x');
        std::printf("\"%s", y < 7 ? ", " : "");
    }
    std::printf("}},  // %.1f us\n", micros);
}

}  // namespace

int main(int argc, char** argv) {
    const int restarts = argc > 1 ? std::atoi(argv[1]) : 6;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 3000;
    std::mt19937 random(2024);
    Random::Seed(7);
    const PieceList pool = Pattern::Extreme();
    for (Shape shape : {Shape::FULL, Shape::QUAD}) {
        for (int restart = 0; restart < restarts; ++restart) {
            Geometric geometric;
            geometric.SetupBoard(shape);
            Grid board = geometric.values;
            // Start near a checkerboard (nothing but single cells fit) with some cells flipped,
            // so the climb begins among boards that still have many placements.
            std::bernoulli_distribution flip(0.04 * restart);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (board.At(x, y) != 0) continue;
                    bool filled = (x + y) % 2 == 1;
                    if (flip(random)) filled = !filled;
                    if (filled) board.Set(x, y, 1);
                }
            }
            while (HasAcceptableTriple(board, shape, pool)) {  // fill until nothing can be dealt
                int x = std::uniform_int_distribution<int>(0, 7)(random), y = std::uniform_int_distribution<int>(0, 7)(random);
                if (board.At(x, y) == 0) board.Set(x, y, 1);
            }
            double cost = DealMicroseconds(board, shape, pool);
            for (int step = 0; step < steps; ++step) {
                int x = std::uniform_int_distribution<int>(0, 7)(random), y = std::uniform_int_distribution<int>(0, 7)(random);
                if (board.At(x, y) < 0) continue;
                Grid trial = board;
                trial.Set(x, y, board.At(x, y) == 0 ? 1 : 0);
                if (HasAcceptableTriple(trial, shape, pool)) continue;
                double trialCost = DealMicroseconds(trial, shape, pool);
                if (trialCost >= cost) {
                    board = trial;
                    cost = trialCost;
                }
            }
            Print(board, shape, cost);
        }
    }
    return 0;
}
