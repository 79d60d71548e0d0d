/*
 * Holds two tables of 8 x 8 boards drawn as text, and turns an entry into what a dealer takes: a
 * grid and a pool of pieces. A caller picks a table, may expand it with turned and mirrored
 * copies, then asks for the grid and the pool of an entry. Turning goes from text to grid, moves
 * the cells there and writes text again, so a turned board is an entry like the others. The tables
 * are built once and shared read-only, while building a pool from an entry reseeds the generator
 * that the deals draw from too.
 */
#include "reference/DealBoards.h"

#include <algorithm>

#include "puzzle/Pattern.h"
#include "puzzle/Random.h"

namespace blocks::reference {

using puzzle::Shape;

// An entry reads: name, shape, kind of pool, seed of the pool, eight rows and, for some, a last
// number, the seed of the one deal to time. Where that number is left out, the benchmark lets the
// generator run on from deal to deal. Shape and rows have to agree by hand, since nothing here
// checks them: the QUAD boards have '#' in the four centre cells, the FULL boards have none. Names
// end up in the benchmark names, so two entries with one name would give figures that cannot be
// told apart.
const std::vector<DealBoard>& WorstBoards() {
    // A local static, built on the first call, because the benchmark registers its boards while
    // its own globals are initialised; a global vector here might not be constructed yet, as the
    // order between source files is not fixed. Entries with equal rows are not duplicates:
    // border_game51_deal9 and border_game51_deal9_2 draw one board but use pool seeds 4 and 3 and
    // deal seeds 5007 and 5022, and classic_game110_deal31 differs from its _2 in the deal seed
    // alone, 5025 against 5033.
    static const std::vector<DealBoard> boards{
        {"checkerboard", Shape::FULL, PoolKind::Extreme, 1,
         {".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {"checkerboard_gap", Shape::FULL, PoolKind::Extreme, 1,
         {".x.x...x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {"climbed_full1", Shape::FULL, PoolKind::Extreme, 1,
         {".x.x.x.x", "xxx.xxx.", ".x.x.x.x", "x.x.x.x.", ".xxx.xxx", "x.xxx.x.", ".xxx.x.x", "..x.xxx."}},
        {"climbed_full2", Shape::FULL, PoolKind::Extreme, 1,
         {".x.x...x", "x.x.x.x.", "xx.x.xxx", "x.x.x.x.", ".xxx.x.x", "x.x.x.x.", ".x.x.x.x", "x.x.x.x."}},
        {"climbed_ring1", Shape::QUAD, PoolKind::Extreme, 1,
         {".x.x.xxx", "x.x.x.x.", "xx.x.xxx", ".xx##.x.", "xx.##x..", "x.x.xxx.", ".x.x.x.x", "x.x.x.x."}},
        {"climbed_ring2", Shape::QUAD, PoolKind::Extreme, 1,
         {".xxxxxx.", "x.x.xxxx", ".x...x.x", "x.x##.xx", ".x.##xx.", "xxxxxxxx", ".xxxxxx.", "x.xx.x.x"}},
        {"climbed_ring3", Shape::QUAD, PoolKind::Extreme, 1,
         {".x.x.x.x", "x.x.x.xx", "xx...xxx", "x.x##.x.", ".x.##xxx", "xxxxxxx.", ".x.x.x.x", "x.x.x.x."}},
        {"climbed_ring4", Shape::QUAD, PoolKind::Extreme, 1,
         {".x.x.x.x", "x.x.x.x.", ".x.x.x.x", "x.x##xxx", ".x.##x.x", "x.x.x.x.", ".x.x.x.x", "xxx.x..."}},
        {"ell_lattice43_inverse", Shape::FULL, PoolKind::Extreme, 4,
         {"x.......", "x...x...", "xx.x.xx.", "x..x....", "x...x...", "xx....x.", "x.......", "x...x..."}},
        {"ell_lattice34_brick_inverse", Shape::FULL, PoolKind::Extreme, 4,
         {"........", "x..xx.x.", "xxxxxxxx", "x.......", "x.x..x..", "..x.....", "..xx.x..", ".......x"}},
        {"corner_lattice32", Shape::FULL, PoolKind::Extreme, 1,
         {"x.x..x..", "x.xx.xx.", "xxx..x..", "x.xx.xx.", "..x..x..", "x.xx.xx.", "..x..x..", "x.xxxxx."}},
        {"game59_deal29", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxx.xxxx", "..xx.x..", "...x....", "..x....x", "..x..xx.", "......xx", "..x....."}},
        {"corner2_lattice32", Shape::FULL, PoolKind::Extreme, 3,
         {".xx.xx.x", "..x..x..", ".xxxxx.x", "..x..x..", ".xx.xx.x", "..x..xxx", ".xx.xx..", "..x..x.x"}},
        {"corner2_lattice23_brick", Shape::FULL, PoolKind::Extreme, 3,
         {".x.x.x.x", "........", "xxxxxxxx", "x.x.x.x.", "x.......", "xxxxxxxx", ".x.x.xxx", "........"}},
        {"ring_domino_lattice23_brick_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"xxxxxxxx", "........", "........", ".xx##xxx", "...##x..", "........", "xxxxxxxx", "........"}},
        {"ring_corner4_lattice24_brick_inverse", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxx.xxxx", "x...x..x", "........", "...##x..", ".xx##xxx", "x..x....", "........", "........"}},
        {"ring_upright_bar3_lattice33_inverse", Shape::QUAD, PoolKind::Extreme, 4,
         {"......x.", "x......x", "x..x..xx", "x..##...", "x..##...", "xx..x.x.", "x..x...x", "..xx..x."}},
        {"ring_ell_lattice24", Shape::QUAD, PoolKind::Extreme, 1,
         {".x.x.x.x", "x....x.x", "x.......", "x.x##xxx", ".x.##x..", ".x.....x", "........", "x.x.xxxx"}},
        {"ring_square_lattice24_brick_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"xxxxxxx.", "xxxxxxxx", "........", "...##..x", ".xx##xxx", ".xxxxxxx", "...x....", "x....xxx"}},
        {"ring_bar3_lattice23_brick_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"xxxxxxxx", "........", "........", ".xx##xxx", "...##...", ".....x..", ".xxxx.xx", "x..x...."}},
        {"corner2_lattice33_inverse", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.x.xx.", "xx...xxx", "......xx", ".x.x..x.", "xx.xx.xx", ".x..x...", ".x.xx.x.", "xx.xxxxx"}},
        {"corner4_lattice33_inverse", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xx.xx", "xx.x..x.", "......x.", "xx.xxxxx", "x..x..x.", "x.......", "xx.xx..x", "xxxx...."}},
        {"corner3_lattice33_inverse", Shape::FULL, PoolKind::Extreme, 3,
         {".x..x..x", "xx.xx.xx", ".x......", ".x..x..x", "xx.xx.xx", "......xx", ".x..x..x", "xx.xx.xx"}},
        {"corner_lattice33_inverse", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xxxxx", ".x..x.xx", ".......x", "xx.xx.xx", ".x.xx..x", "........", "...xx.xx", ".x.xx..x"}},
        {"corner_lattice22_brick_inverse", Shape::FULL, PoolKind::Extreme, 3,
         {"xxx..xxx", ".....xxx", ".x..xxxx", ".xxxxxx.", "..xxxxxx", ".x.x.x.x", ".xxxxxxx", "..x.x..x"}},
        {"game43_deal12", Shape::FULL, PoolKind::Extreme, 3,
         {"x..xx.x.", "..xxxx.x", "xxxxxxxx", "xxxx.x.x", "..xx..x.", "..xx....", "xxxx...x", ".xx....."}},
        {"game56_deal4", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxxx..xx", "xxxxxxxx", "xx..x...", "x..##.x.", "xxx##xx.", "xxxxxxx.", "........", "........"}},
        {"game20_deal4", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxx..x", "xxxxxx.x", "xxxxxxx.", ".x.##xx.", "xx.##xx.", "xxxxxxx.", "..x.....", "..xx.x.."}},
        {"ring_corner3_lattice23_brick_inverse", Shape::QUAD, PoolKind::Extreme, 4,
         {"xx..x...", "..xxxxxx", "........", "..x##xx.", ".xx##xxx", "........", ".x...x..", "x.xxx..x"}},
        {"game32_deal3", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxx..", "xxxxx..x", ".xxxxxxx", "...##xxx", "x.x##xxx", ".xxx....", "........", ".......x"}},
        {"game13_deal9", Shape::QUAD, PoolKind::Extreme, 1,
         {"x.x.xxxx", "xxxxxxxx", "xx.x..xx", "xx.##xxx", "xx.##xxx", "xx.xxx.x", "........", "...xx.x."}},
        {"ring_plus_lattice24_brick_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {".x...x..", "xxxxx.x.", ".x.x.xxx", "...##.x.", "..x##xx.", ".xxx.xxx", "..x.x.x.", "........"}},
        {"corner_lattice44", Shape::FULL, PoolKind::Extreme, 3,
         {".xxx.xx.", "xxxxx.xx", "xxxxxxx.", "xxxxxxx.", "..x....x", "x.xxxxx.", "xxxx.xxx", "xxxxx.xx"}},

        {"bar3_lattice34_brick", Shape::FULL, PoolKind::Extreme, 4,
         {".....x.x", ".xxxxxxx", "xxxxxxxx", "xxxxxxxx", "xx...xxx", "xxxxx.x.", "xx.xxxxx", "xxxx.x.x"}},

        {"bar3_lattice44_brick", Shape::FULL, PoolKind::Extreme, 4,
         {".x.x.x.x", "x.xx.xxx", "xxxx.xxx", "xxxx.x..", "x.x..xxx", "x.xxxxxx", "xxxxxxxx", ".xxxxxxx"}},

        {"corner3_lattice44", Shape::FULL, PoolKind::Extreme, 4,
         {"x.x.x.xx", "..x.x.xx", "xxxxxxxx", "xxxxx.xx", "x.xx.xxx", "x.xx.x.x", "xxxx.xxx", "xxxx.xx."}},

        {"ring_square_lattice22_brick_inverse", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", ".xxxxxxx", ".xxxxxxx", ".xx##xxx", ".xx##xxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx"}},

        {"game2_deal7", Shape::QUAD, PoolKind::Medium, 2,
         {"..xxxxxx", "xxxxxxxx", "xxxxxxxx", "xxx##xx.", "xx.##xxx", ".x.xxxxx", "xxxxxxx.", ".x.xx..."}},

        {"ring_plus_lattice22_brick_inverse", Shape::QUAD, PoolKind::Medium, 4,
         {"xxxxxx.x", ".xxxxxxx", ".xxxxxxx", ".xx##.xx", ".xx##.xx", "xxx.x.xx", ".xxxxxxx", "x.xxxxxx"}},

        {"ring_corner2_lattice43_brick_inverse", Shape::QUAD, PoolKind::Hard, 4,
         {"........", "xx...x..", "...x....", "xx.##.x.", "x..##.xx", "........", "x...x...", "xx..xx.."}},
        {"corner_lattice32_brick_inverse", Shape::FULL, PoolKind::Extreme, 2,
         {".x..x.xx", ".x.xx.xx", "..xx.xx.", "...xx.x.", ".xx..x.x", "..xx.x..", "xx..x.xx", ".x..xx.x"}},

        {"game34_deal39", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxx...", "xxxxxxx.", ".xx..xx.", "..xx.xx.", "xxxxxx..", "x.xxxx..", "x.xxxxx.", "........"}},

        {"corner3_lattice23_brick_inverse", Shape::FULL, PoolKind::Extreme, 4,
         {".x.x.xx.", "xx..xxxx", "........", "..x.x.x.", ".xxxxxxx", ".....xxx", ".x.x.xxx", "xxxxxxxx"}},

        {"game34_deal40", Shape::FULL, PoolKind::Extreme, 3,
         {"xx.....x", "xx...xx.", "...x.xx.", ".x...xx.", ".xx..xx.", ".xx.x.x.", "xxxxxxx.", ".xx.x.x."}},

        {"ring_rows4_3_inverse", Shape::QUAD, PoolKind::Medium, 1,
         {"........", "........", "........", "xxx##xxx", "...##...", "x.......", "........", "xxxx.xxx"}},

        {"ring_domino_lattice24_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"xxxxxxxx", "x.......", ".......x", "...##...", "xxx##xxx", "x.xx.x..", "..x.....", ".x......"}},

        {"ring_diagonal4_3_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"...x...x", "..x...x.", "xx......", "x..##x..", "...##..x", ".xx.xxx.", ".....x..", "x...x..."}},

        {"ring_antidiagonal4_3_inverse", Shape::QUAD, PoolKind::Extreme, 1,
         {"...xxx.x", "....x...", "xx...xx.", "x.x##..x", "...##..x", "x.......", ".x...xx.", "..x....."}},

        {"ring_corner_lattice24_inverse", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxxx.xxx", ".x.xxx..", "........", "...##...", "xxx##xxx", ".x.x.x.x", ".......x", "........"}},

        {"ring_diagonal3_2_inverse", Shape::QUAD, PoolKind::Extreme, 2,
         {"..x...x.", ".x...xxx", "x.......", "..x##x..", ".x.##..x", "x..x..x.", "x.x..x..", "....x..."}},
        {"corner3_lattice33_inverse_2", Shape::FULL, PoolKind::Extreme, 2,
         {".x..x..x", "xx.xxxxx", "........", ".x..x..x", "xx.xx.xx", ".x......", "xx..x..x", "xxxxx.xx"}},
        {"corner4_lattice33_inverse_2", Shape::FULL, PoolKind::Extreme, 4,
         {"xx.xx.xx", "x.....x.", "x..xx...", "xxxxx.xx", "x..x..x.", "........", "xx.xxxxx", "xx.x.xx."}},
        {"corner4_lattice33_inverse_3", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xxxxx", "x..x.xx.", "........", "xx.xxxxx", "x..x.xx.", "........", "xxxxx...", "x..x..x."}},
        {"game42_deal19", Shape::FULL, PoolKind::Extreme, 2,
         {"........", "..xxxxxx", "..x.xx.x", "...xxx.x", ".xxx.xx.", "xx.x.xxx", "xx...xxx", "xx...xxx"}},
        {"corner3_lattice33_inverse_3", Shape::FULL, PoolKind::Extreme, 3,
         {".x..x.xx", "xx.xxxxx", "........", ".x..x..x", "xx.xx.xx", "........", ".x..x.xx", "xxxxx.xx"}},
        {"corner_lattice33_inverse_2", Shape::FULL, PoolKind::Extreme, 4,
         {"xxxxx.xx", ".xx.x..x", "x.x.....", "xxxxx.xx", ".x..x.xx", "......xx", "xx.xx.x.", "xxxxx..x"}},
        {"corner2_lattice33_inverse_2", Shape::FULL, PoolKind::Extreme, 3,
         {"x..x.xx.", "xx.xxx.x", "..xx.x..", "x..x..x.", "xx.xx.xx", "........", "x..x..x.", "xx.xx.xx"}},
        {"game34_deal47", Shape::FULL, PoolKind::Extreme, 1,
         {"x.xxx..x", ".xxxxx.x", ".xxxx..x", ".x.xxxxx", "..xxxxxx", ".xx.xxx.", "......x.", "........"}},
        {"ring_diagonal4_0_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"x.xxx...", ".......x", "......x.", ".xx##x..", "x..##...", "...xx.xx", "..x.x.x.", ".x...xx."}},
        {"ring_bar3_lattice24_inverse", Shape::QUAD, PoolKind::Medium, 2,
         {"xxxxxxxx", "........", "........", "..x##...", "xxx##xxx", "........", "........", "........"}},
        {"ring_domino_lattice42_brick_inverse", Shape::QUAD, PoolKind::Extreme, 4,
         {".x..xx..", "x...xx..", "......xx", "..x##...", "xxx##x..", "..xx..x.", "..x...xx", ".......x"}},
        {"ring_domino_lattice24_inverse_2", Shape::QUAD, PoolKind::Medium, 3,
         {"xxxxxxxx", "........", "........", "...##x..", "xxx##xxx", "...x....", "........", "..x....."}},
        {"game12_deal4", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxxxxx..", "..x.xxxx", ".xx..xxx", "xxx##xxx", "xx.##xxx", "xx.....x", "xxxx....", "x.x....."}},
        {"ring_diagonal4_3_inverse_2", Shape::QUAD, PoolKind::Extreme, 2,
         {"...xx..x", "..x...x.", ".x..xx.x", "x..##.xx", "..x##x.x", "......x.", ".x......", "x...x..."}},
        // The slowest single deals of simulated games (`deal_board_search slowest`), each with its order.
        {"classic_game198_deal31", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xxxx.", "xx..xxx.", "x..xxxx.", "xxxx.xxx", "xx......", "xx..xxx.", "xxx..xx.", "...x...."},
         5012},
        {"classic_game58_deal16", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxxx..", ".xxxxx..", ".xxx..x.", "..xxx...", "xxxxx.xx", "xxx.x.x.", "........", "........"},
         5012},
        {"classic_game196_deal15", Shape::FULL, PoolKind::Extreme, 4,
         {"x..xxxxx", "...x.xxx", "..xx..xx", "x.x..xxx", "x.x.....", "x.x.xx..", "x.......", "x......."},
         5043},
        {"classic_game8_deal20", Shape::FULL, PoolKind::Extreme, 4,
         {"xx......", "xxxx....", "x..xx.x.", "........", "..x.x..x", "xxx.xxx.", "xxx.....", "xxx....."},
         5003},
        {"border_game40_deal11", Shape::QUAD, PoolKind::Extreme, 4,
         {"x.......", "........", "..xxxx..", "..x##...", "...##...", "..xxxx..", "........", "........"},
         5003},
        {"border_game47_deal10", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", "x......x", "x.xxxx.x", "..x##..x", "..x##..x", "x......x", "x......x", "xx..xxx."},
         5003},
        {"border_game40_deal12", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxx..x..", ".xxxxx..", ".xxxxx..", ".xx##...", "...##...", "..xxxx..", "........", "........"},
         5003},
        {"border_game51_deal9_2", Shape::QUAD, PoolKind::Extreme, 3,
         {"x.......", "xxxxx.x.", "xxx...x.", "xxx##xxx", "xxx##.xx", "...xx.x.", ".x.xx.x.", "........"},
         5022},
        {"classic60_game32_deal18", Shape::FULL, PoolKind::Extreme, 4,
         {"x.xx.xxx", ".....x..", "..xx.xxx", "x.xxxxx.", "xxx.....", "x.xx.xxx", "x.xx...x", "...x.xxx"},
         5043},
        {"classic60_game34_deal39", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxx....", "xxxx.xx.", ".xx..xx.", "..x..xx.", ".xxxxxx.", "..xxxx..", "x.xxxxx.", "........"},
         5012},
        {"classic60_game34_deal48", Shape::FULL, PoolKind::Extreme, 4,
         {"........", ".xxxxx.x", ".xxxx..x", "..xx.x.x", "xx...x..", "xxxx.xx.", "xxx.....", ".xxx..x."},
         5043},
        {"classic_game60_deal47_2", Shape::FULL, PoolKind::Extreme, 4,
         {"xx..xxx.", "xx..xx..", "x.xx.xx.", "..xx....", "xxxxx.x.", "...xxxx.", "xxxxxx..", "xx.xx..."},
         5003},
        {"classic_game76_deal17", Shape::FULL, PoolKind::Extreme, 4,
         {"........", "x..x..xx", "xxx..xxx", "xxxxxx..", "xx..xx..", ".x..xx.x", ".xxx.x..", "........"},
         5003},
        {"border_game12_deal11_2", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxx....x", "xxxxx.xx", "xxxx..xx", "x..##xxx", "xxx##xx.", "xxxxxxx.", "xx.xxxx.", "xx......"},
         5012},
        {"classic60_game47_deal32", Shape::FULL, PoolKind::Extreme, 4,
         {"x..xxxxx", "x..xxx..", "xxxxxx.x", "....xxxx", "x..xxx.x", "xxxx...x", "x.x..xxx", "x.xx.xxx"},
         5043},
        {"classic60_game4_deal19", Shape::FULL, PoolKind::Extreme, 4,
         {"x.xxxxx.", "x.xxxxx.", "xx...xxx", "xxxxxxx.", "..xx.xxx", "xxxxxx.x", ".x.xxx.x", ".x.x...."},
         5003},
        {"classic60_game4_deal20", Shape::FULL, PoolKind::Extreme, 3,
         {"x.xxxxx.", "x.xxxxx.", "xx...xxx", "xxxxxxx.", "..xx.xxx", "xxxxx...", ".x.xxx.x", ".x.x...."},
         5018},
        {"classic60_game0_deal23", Shape::FULL, PoolKind::Extreme, 1,
         {".xxxxxxx", ".xx..x..", ".xxxxxxx", "xxxxx..x", "xxxxxx.x", "..xxxx..", "x.x.x...", ".x......"},
         5012},
        {"classic_game60_deal50_2", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxx.xx.", "xxx..x..", "xxxx.xx.", ".xxx.xxx", "x.xx..x.", "..xx.xx.", "x.x..x..", "x....xx."},
         5025},
        {"classic_game60_deal47", Shape::FULL, PoolKind::Extreme, 2,
         {"xx..xxx.", "xx..xx..", "x.xx.xx.", "..xx....", "xxxxx.x.", "...xxxx.", "xxxxxx..", "xx.xx..."},
         5033},
        {"classic_game63_deal22", Shape::FULL, PoolKind::Extreme, 2,
         {"xx.xxx..", "...xxx.x", "xxxxx...", "x.xxxx.x", "x.xxxxx.", "xxxxxx..", "..x..xxx", "........"},
         5033},
        {"classic_game58_deal27", Shape::FULL, PoolKind::Extreme, 1,
         {"..xxx.xx", "xxxxx..x", "....x.x.", ".xxxx.x.", "x..xx.x.", "x.x...x.", ".....xxx", "xxxx.x.x"},
         5012},
        {"border_game51_deal9", Shape::QUAD, PoolKind::Extreme, 4,
         {"x.......", "xxxxx.x.", "xxx...x.", "xxx##xxx", "xxx##.xx", "...xx.x.", ".x.xx.x.", "........"},
         5007},
        {"classic60_game27_deal28", Shape::FULL, PoolKind::Extreme, 1,
         {".xxxxx..", ".xx.xxx.", "xxx.xxx.", "xx.xxx..", "x..xxx.x", "xx.x.xxx", ".x.xxxx.", ".x......"},
         5012},
        {"classic60_game44_deal19", Shape::FULL, PoolKind::Extreme, 2,
         {"xx......", "xxxxx.x.", "..xxxxxx", "xxx..xx.", "x.xxx.x.", "x.x.x.x.", "xxx.xxx.", "......x."},
         5033},
        {"classic60_game40_deal18", Shape::FULL, PoolKind::Extreme, 4,
         {"...x....", "xxxx.x..", ".x.xx..x", ".x.xx.x.", "xxxxx.x.", ".xxx.xxx", ".....xxx", "x..xxxxx"},
         5043},
        {"classic_game110_deal31_2", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxxx.x.", ".xx.x.x.", ".xx.xxxx", "..xxxxxx", ".....x..", ".xxxxx.x", ".x.xxx.x", ".xxxx..x"},
         5033},
        {"classic_game60_deal50", Shape::FULL, PoolKind::Extreme, 4,
         {"xxxx.xx.", "xxx..x..", "xxxx.xx.", ".xxx.xxx", "x.xx..x.", "..xx.xx.", "x.x..x..", "x....xx."},
         5043},
        {"classic_game60_deal49", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxxxxx.", "xxx.xx..", "x.x..xx.", "..xxxxxx", "xxxxx.x.", ".xxxxxx.", "xxx.xx..", "xx..xxx."},
         5025},
        {"classic_game44_deal36", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxx.xx", "..xxx.x.", ".xxxxxx.", ".xxx....", "...xxxxx", ".xx.xx..", "....x...", "..x.x..."},
         5012},
        {"border_game21_deal11", Shape::QUAD, PoolKind::Extreme, 3,
         {"x....xx.", "xxxxxxx.", "xxxxxx..", "xx.##xxx", "...##..x", "..xxxx.x", ".xxxxx..", "xxxxxxxx"},
         5010},
        {"border_game9_deal9", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", "xxxxxxxx", "xx....xx", "x..##.xx", "x..##..x", "xxxxxx.x", "xxxxxx.x", "xx...x.."},
         5043},
        {"border_game24_deal16", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxx.", "x..xx.x.", "xxxxx.x.", "xxx##.x.", "xxx##.xx", "xxxxx..x", "x.xx.x.x", "xxxx...."},
         5003},
        {"border_game12_deal11", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxx....x", "xxxxx.xx", "xxxx..xx", "x..##xxx", "xxx##xx.", "xxxxxxx.", "xx.xxxx.", "xx......"},
         5025},
        {"classic60_game14_deal31", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxxxx..", "xxx..xxx", "xxx.x...", "xxxxx.x.", "..x...x.", "x.xx.xx.", "....xxx.", "........"},
         5025},
        {"classic60_game23_deal12", Shape::FULL, PoolKind::Extreme, 4,
         {"xxx.x.x.", "xxx.x.x.", "xxxxxxx.", "..xxxxx.", "x.xxx.x.", "xx..x...", "..xxxxx.", ".x......"},
         5003},
        {"classic60_game9_deal18", Shape::FULL, PoolKind::Extreme, 2,
         {".x....xx", ".x.xxxxx", "..xxxx.x", ".xxx.x..", ".....xxx", ".xxxxx.x", ".xxxxx.x", ".xx.x..."},
         5033},
        {"classic60_game0_deal45", Shape::FULL, PoolKind::Extreme, 4,
         {"xxxxxxx.", ".xxxxx..", "xxxx.xxx", "xxxx....", ".xxx.xxx", "xxxx.xxx", ".xxxxxxx", "....xxxx"},
         5043},
        {"classic60_game47_deal34", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xxx..", "xx.xxx..", ".xxxxx.x", ".x......", "xx.xxx.x", ".xxx...x", "..x..xxx", "..xx.xxx"},
         5012},
        {"classic60_game53_deal23", Shape::FULL, PoolKind::Extreme, 1,
         {"xxx..xxx", "..xx.xxx", "xxxx...x", "...xxx.x", "xxx.x..x", ".x..xx..", "..x.....", "..xxxx.."},
         5012},
        {"classic_game30_deal22", Shape::FULL, PoolKind::Extreme, 2,
         {"xxx.x...", "..x.xx.x", "xxx.x...", "..x.xx..", "xxx.....", "xx..xxx.", "xx...x..", "xxx....."},
         5033},
        {"classic_game30_deal24", Shape::FULL, PoolKind::Extreme, 4,
         {"xxx.....", "..xxxx.x", "xxxxxxx.", "...x.xx.", "xx.x.x..", "xx...xx.", "xx.x.x..", "xx......"},
         5003},
        {"classic_game30_deal23", Shape::FULL, PoolKind::Extreme, 2,
         {"xxx.x...", "..x.xx.x", "xxxxx...", "...xxx..", "xx.xxx..", "xx..xxx.", "xx.x.x..", "xx......"},
         5025},
        {"classic_game3_deal29", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxx.xxx", "xxxx..xx", "..xxxxx.", "xxx.x...", "..x.....", "..x.xxx.", "xx..xx..", "....xx.."},
         5025},
        {"classic_game21_deal17", Shape::FULL, PoolKind::Extreme, 2,
         {"..x.xxx.", "xxx.xxx.", ".xxxx..x", ".x.xxxx.", "xx...xx.", ".xxxxxx.", ".xxxx.x.", "........"},
         5025},
        {"classic_game110_deal31", Shape::FULL, PoolKind::Extreme, 2,
         {"xxxxx.x.", ".xx.x.x.", ".xx.xxxx", "..xxxxxx", ".....x..", ".xxxxx.x", ".x.xxx.x", ".xxxx..x"},
         5025},
        // The same from 300 more games of each board (`blocks sim --mode classic` and `border`, `--games 300`, seeds 2 and 3).
        {"classic_seed2_game284_deal53", Shape::FULL, PoolKind::Extreme, 4,
         {"xxx.x.xx", "xxx...xx", "xxxx.xxx", "xx...x..", "xxxx.x..", "xxxx.xxx", "xxx..xxx", "...xxxxx"},
         5003},
        {"classic_seed3_game245_deal16", Shape::FULL, PoolKind::Extreme, 4,
         {"xx.xxx..", "xx.xxxxx", ".xxxxxxx", "........", "x.xxx.x.", "xxxxxxx.", "..xxxxx.", ".xxx...."},
         5003},
        {"classic_seed3_game110_deal34", Shape::FULL, PoolKind::Extreme, 4,
         {"xxx.....", "xxxxxx..", "x.x..xx.", "x.xx.x..", "xxx.....", "xxxx.xx.", ".xxx..x.", "........"},
         5007},
        {"classic_seed3_game156_deal16", Shape::FULL, PoolKind::Extreme, 3,
         {"xxxxxx.x", "xxx....x", ".....xxx", "..xxx..x", "..xxxxxx", "..x.....", "..x..xxx", ".....xxx"},
         5006},
        {"border_seed3_game1_deal21", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", "xxxxxxxx", "x.xxxxxx", "x.x##xxx", "x.x##xxx", "x....xxx", "xxxxxxx.", "xxxxxxx."},
         5059},
        {"border_seed3_game10_deal15", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxx##.xx", "xxx##..x", "xxxxx..x", ".xxxxxxx", ".xxxxx.."},
         5059},
        {"border_seed2_game31_deal13", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "x..##x.x", ".xx##xxx", ".xx..xxx", "xxx.xxxx", ".......x"},
         5000},
        {"border_seed2_game107_deal11", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxxx.xxx", "xx.x.xxx", "xx.xxxxx", "xx.##xxx", ".x.##xxx", ".xxxxxxx", "xxxx..xx", "xx.....x"},
         5005},
        {"game15_deal16", Shape::FULL, PoolKind::Medium, 4,
         {"xxxxxx.x", "x.xx.xxx", "xx.xxxxx", "xx.xxx.x", "xxxx.xxx", ".xxxxxxx", "xx.x...x", "xx...xx."}},
        {"random16", Shape::FULL, PoolKind::Medium, 4,
         {"xxxxxxx.", "x.xxx...", ".x.xxxx.", ".x.xxxx.", "xx..xxx.", "xxx.xxxx", "xxxxxx.x", "xxxx.xx."}},
        {"game28_deal12", Shape::FULL, PoolKind::Extreme, 1,
         {"...x...x", "x..xxxxx", "..xx.x..", "......x.", ".x.....x", "x......x", "........", "......x."}},
        {"game52_deal15", Shape::FULL, PoolKind::Extreme, 2,
         {"xx.xx...", "..x.xxxx", "....xx.x", "...xxx.x", "...x.xxx", "...x.x.x", "........", "........"}},
        {"ring_upright_domino_lattice33_brick_inverse", Shape::QUAD, PoolKind::Medium, 4,
         {"x..x..x.", "x..x..x.", "....x...", "..x##x..", "..x##x..", "........", ".x.....x", ".xx.x..x"}},
        {"game2_deal7_2", Shape::QUAD, PoolKind::Medium, 3,
         {"xx.xxxxx", "xxxxxxx.", "xxxxxxx.", ".xx##xx.", "xx.##xx.", "xx..xxx.", "xx.xxxx.", "x..x.x.x"}},
        {"ring_single_lattice33_brick_inverse", Shape::QUAD, PoolKind::Hard, 3,
         {"x..x..x.", "........", "........", "...##x..", "...##...", "........", "..x.x.x.", ".......x"}},
        {"ring_square_lattice22_brick", Shape::QUAD, PoolKind::Medium, 2,
         {"........", "........", "x.....x.", "x..##x..", "...##...", ".x......", "xx......", "x......."}},
        // The ring board's climb run again (`climb --trace` of the border sim below, on a faster
        // machine): the slowest for the dealer before the budget for tight ring boards where many
        // pieces fit at many places, for that budget counting pieces alone, and after. And full
        // boards, where nothing fits.
        {"full_ring", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxx##xxx", "xxx##xxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx"}},
        {"full", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx", "xxxxxxxx"}},
        {"ring_antidiagonal3_2_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {"x.xxx.x.", ".xxxxxxx", "xxxxxxx.", "x..##xx.", ".x.##.xx", ".....x..", "x..xxxxx", "xx..x.x."}},
        {"ring_plus_lattice23_brick_inverse", Shape::QUAD, PoolKind::Extreme, 3,
         {".x.x.x.x", "xxxxx.xx", ".x.xxx.x", "..x##.xx", ".xx##x.x", ".xxxx.x.", ".xxx.x.x", "xx.xxxxx"}},
        {"ring_square_lattice32_brick_inverse", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxxxxxxx", "xxxxxxxx", "..xx.xxx", "..x##xxx", ".xx##xx.", "xxx.xx.x", "xxxxx.x.", ".x.xxxxx"}},
        {"game94_deal19", Shape::QUAD, PoolKind::Extreme, 4,
         {"xxx.x.xx", "xxxx..xx", "xxx.....", ".xx##.xx", "xxx##.xx", "xxx.xxxx", "..xxxx.x", "xxxxxxx."}},
        {"game150_deal11", Shape::QUAD, PoolKind::Extreme, 2,
         {"xxxxxxxx", "xxxxxxxx", "xxx...xx", "..x##.xx", "x.x##.xx", "xxx.x.xx", "xxxxx..x", "xxxx..xx"}},
        // Every deal of a border sim once (`blocks sim --mode border --games 200 --seed 1`,
        // `deal_board_search each`): the slowest before that budget, and after.
        {"border_game8_deal14", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxxxxxxx", "xxx..xxx", "x.x##xxx", "x..##xx.", "..xxxxx.", "x..x.xx.", "xxxxx..."},
         5101},
        {"border_game122_deal16", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxx.xxxx", "xx....xx", "xxx##..x", ".xx##.xx", "xxxxx.xx", "xxxxxxxx", ".xxxxx.."},
         6249},
        {"border_game197_deal10", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "x.xxxxxx", "x.xx..xx", "xxx##.xx", "xxx##x..", "xxx.xx..", "x......x", "xxxxx..."},
         7012},
        {"border_game94_deal17", Shape::QUAD, PoolKind::Extreme, 1,
         {"xxxxxxxx", "xxxx..xx", "xxxxxx.x", "xx.##x.x", "..x##x.x", "x.x..x.x", "x......x", "xxxxx.x."},
         5981},
    };
    // The reference stays good until the program's statics are destroyed, so callers may hold it
    // without copying. A caller that wants to extend the list has to copy it first, as the
    // benchmark does before it appends the typical boards.
    return boards;
}

// Besides being dealt on singly, these boards are where the benchmark's deal sequences start, and
// where a sequence returns once a dealt piece fits nowhere. A board with hardly any room would
// therefore keep throwing the sequence back to its start instead of letting it move on, so crowded
// boards such as "full" belong in the other table.
const std::vector<DealBoard>& TypicalBoards() {
    // These entries share pool seed 1 and name no deal seed, so a run on one of them averages over
    // many orders of the same pool. Adding an entry costs more than one figure: with two dealers
    // and the eight orientations named further down it adds 2 typical, 14 turned and 2 sequence
    // benchmarks.
    static const std::vector<DealBoard> boards{
        {"empty", Shape::FULL, PoolKind::Easy, 1,
         {"........", "........", "........", "........", "........", "........", "........", "........"}},
        {"empty_ring", Shape::QUAD, PoolKind::Easy, 1,
         {"........", "........", "........", "...##...", "...##...", "........", "........", "........"}},
        // The middle deal of the longest simulated games (`deal_board_search typical`).
        {"classic_game0_deal26", Shape::FULL, PoolKind::Extreme, 1,
         {"xx.xx.xx", "xx......", "...xxxx.", "...x....", "...x....", "..xxxx..", "x.x.x...", "xx......"}},
        {"classic_game34_deal26", Shape::FULL, PoolKind::Extreme, 1,
         {"xxxxx...", "xx.xxxxx", "....xxxx", "x.xxx.xx", "xxxx....", "xxxx....", "x.....x.", "......x."}},
        {"border_game24_deal9", Shape::QUAD, PoolKind::Hard, 1,
         {"x.......", "xxxxx.x.", "xxx...x.", "xxx##xx.", "..x##xx.", "..x.....", ".....x..", "........"}},
        {"border_game12_deal8", Shape::QUAD, PoolKind::Medium, 1,
         {"xxxxxxxx", "x..xx.xx", "xxxx..xx", "x..##xxx", "xx.##xxx", "xx.xxx..", "x..x.x..", "xxxx.x.."}},
    };
    // Has to stay a reference to one vector: the benchmark takes begin() and end() from two
    // separate calls, and with a vector returned by value those iterators would belong to two
    // different objects.
    return boards;
}

// Reads the drawing with the first string as y = 0 and the first character of a string as x = 0.
// The entry's shape plays no part; callers hand it to the dealer separately. For the fourth row of
// "empty_ring", "...##...", the cells at y = 3 become 0, 0, 0, -1, -1, 0, 0, 0.
puzzle::Grid ToGrid(const DealBoard& board) {
    puzzle::Grid grid(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The row comes first and the column second, the reverse of the (x, y) order that Set
            // takes. Swapping them would mirror the board along its diagonal without any error.
            // The indexing is not bounds-checked, so a row has to hold at least eight characters;
            // further ones are ignored.
            const char cell = board.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            // The three values carry the meaning: 0 is free, a negative cell is blocked and a
            // positive one holds a piece. Whatever is neither '.' nor '#' becomes a piece, so a
            // mistyped character fills its cell silently rather than being reported.
            grid.Set(x, y, cell == '.' ? 0 : cell == '#' ? -1 : 1);
        }
    }
    return grid;
}

// The way back from ToGrid, for grids of at least 8 x 8 cells. It looks at the sign of a cell
// alone, so drawing a grid and reading it again keeps which cells are free, filled or blocked but
// not the numbers in them: a cell of 5 is written 'x' and comes back as 1, one of -3 is written
// '#' and comes back as -1.
std::array<std::string, 8> ToRows(const puzzle::Grid& board) {
    std::array<std::string, 8> rows;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int cell = board.At(x, y);
            // The strings start empty and grow by one character per cell, so x has to run upwards
            // for a character's position to equal its column. After the loops each string is
            // exactly eight characters long, which is what ToGrid needs.
            rows[static_cast<size_t>(y)] += cell == 0 ? '.' : cell < 0 ? '#' : 'x';
        }
    }
    return rows;
}

// Orientations 0 to 3 are quarter turns clockwise as the rows are written, and 4 to 7 are the same
// turns of the mirrored board; 0 gives the board back unchanged. The 7 in the formulas is the last
// index of an 8 x 8 board, so no other size works. The blocked centre of a ring board lands on
// itself, since columns and rows 3 and 4 only trade places: (3, 3) goes to (4, 3) in one turn. A
// turned board therefore still suits its shape.
puzzle::Grid Oriented(const puzzle::Grid& board, int orientation) {
    // Starts as a copy to get a grid of the right size, not for its cells: the mapping sends the
    // 64 cells to 64 different places, so every one is overwritten below. The source must remain a
    // separate grid, because turning in place would read cells that had already been replaced.
    puzzle::Grid turned = board;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Where (x, y) goes: mirrored first, then turned clockwise, (x, y) -> (7 - y, x).
            int tx = orientation >= 4 ? 7 - x : x;
            // The mirror changes the column alone, so y starts out as it is. Mirroring before
            // turning matters for orientations 5 and 7. With 5, cell (1, 0) is mirrored to (6, 0)
            // and then turned to (7, 6); turned first and mirrored afterwards it would land on (0,
            // 1), and the suffix would name a different board.
            int ty = y;
            // The remainder drops the mirror from the number and leaves 0 to 3 quarter turns, so 6
            // means mirrored and turned twice. For orientation 3, cell (1, 0) passes through (7,
            // 1) and (6, 7) and ends at (0, 6), which is one quarter turn the other way.
            for (int turn = 0; turn < orientation % 4; ++turn) {
                // Kept aside because the next statement overwrites tx while the new row still
                // needs the old column. Without it, (1, 0) would turn to (7, 7) instead of (7, 1).
                const int column = tx;
                tx = 7 - ty;
                ty = column;
            }
            // Writes to the moved place and reads from the untouched original. The cell's value is
            // carried over as it is, so at this level a grid with several different piece values
            // keeps them; they are reduced to a single kind only when the result is written as
            // rows.
            turned.Set(tx, ty, board.At(x, y));
        }
    }
    return turned;
}

// The same turn for a table entry, giving a new entry with its own name and rows. Shape, pool
// kind, pool seed and deal seed carry over, so the turned board is dealt from a pool built with
// the same seed and the figures differ by the position of the cells, not by a different setup. The
// entry passed in is left as it was.
DealBoard Oriented(const DealBoard& board, int orientation) {
    // Indexed by orientation, so the order has to follow the numbering of the grid version: 1 to 3
    // are plain turns, 4 is the mirror alone, 5 to 7 the mirror with turns. Reordering one without
    // the other would leave the boards right but label them wrongly. An orientation added to
    // kOrientations without a suffix here would leave a null pointer in the array, which must not
    // be appended to a name.
    static constexpr std::array<const char*, kOrientations> kSuffixes{
        "", "_turned90", "_turned180", "_turned270", "_mirrored", "_mirrored_turned90", "_mirrored_turned180", "_mirrored_turned270"};
    DealBoard turned = board;
    // The lookup is unchecked, so the orientation has to lie from 0 to kOrientations - 1; a
    // negative one would turn into a huge index through the cast. Orientation 0 appends nothing
    // and keeps the name, while 1 makes "empty_ring_turned90" out of "empty_ring".
    turned.name += kSuffixes[static_cast<size_t>(orientation)];
    // ToGrid returns a grid, so this picks the overload that moves cells and does not call itself
    // again. Working from the original entry or from the copy would give the same result here,
    // since the rows of the copy are replaced only afterwards.
    const auto rows = ToRows(Oriented(ToGrid(board), orientation));
    // ToRows writes every piece 'x', as the table does; the blocked cells stay '#'.
    std::copy(rows.begin(), rows.end(), turned.rows.begin());
    return turned;
}

// Returns the copies without the originals, grouped by board in the order of the input and, within
// a board, by orientation. An empty list gives an empty list. The result is a fresh vector owned
// by the caller, unlike the shared tables.
std::vector<DealBoard> TurnedBoards(const std::vector<DealBoard>& boards) {
    std::vector<DealBoard> turned;
    for (const DealBoard& board : boards) {
        // Starts at 1 because orientation 0 would repeat a board the caller already has, under the
        // same name. Symmetric boards are not filtered out: "checkerboard" turned by 180 degrees
        // has the same cells as before, as (x, y) and (7 - x, 7 - y) have the same colour, yet it
        // is listed under its own name. So the count is the number of boards times kOrientations -
        // 1, whatever they look like.
        for (int orientation = 1; orientation < kOrientations; ++orientation) turned.push_back(Oriented(board, orientation));
    }
    return turned;
}

// Does not seed the generator, so whatever a pool draws comes from the state the caller left
// behind. The deal sequences rely on that: they build a new pool before each deal and let the
// generator run on, where reseeding here would start it from the same state every time. For the
// repeatable pool of a table entry, use PoolOf.
puzzle::PieceList BuildPool(PoolKind kind) {
    // There is no default label on purpose of the language's checks: without one, compilers that
    // warn about unhandled enumerators can point here when a kind is added to PoolKind.
    switch (kind) {
        case PoolKind::Easy: return puzzle::Pattern::Easy();
        case PoolKind::Medium: return puzzle::Pattern::Medium();
        case PoolKind::Hard: return puzzle::Pattern::Hard();
        // Leaves the switch for the return below it, so the function ends in a return on every
        // path. A value outside the named kinds takes the same way and gets the Extreme pool.
        case PoolKind::Extreme: break;
    }
    return puzzle::Pattern::Extreme();
}

// Gives the pool that belongs to an entry, starting from the entry's own seed, so it does not
// depend on what ran before. The side effect is that the generator is left wherever building the
// pool put it. A caller with a seed of its own for the deals has to set it after this call, as the
// benchmark does with 1000; set earlier, it would be lost.
puzzle::PieceList PoolOf(const DealBoard& board) {
    // Has to come before the pool is built, otherwise the pool would depend on whatever was drawn
    // earlier. This is the seed of the pool, not of the deal: an entry's deal seed is applied by
    // the caller, just before the deal itself.
    puzzle::Random::Seed(board.poolSeed);
    return BuildPool(board.pool);
}

}  // namespace blocks::reference
