#include "board_view/GameIcon.h"

#include "board_view/Palette.h"

namespace blocks::board_view {

platform::IconArt GameIcon() {
    // Kinds on a 3 x 3 board, row by row: an L, a bar and a corner piece, one empty cell.
    constexpr int kCells[3][3] = {{1, 1, 2}, {1, 3, 2}, {0, 3, 3}};
    constexpr float kPad = 0.1f, kGap = 0.05f;
    constexpr float kSide = (1 - 2 * kPad - 2 * kGap) / 3;
    platform::IconArt art{{{0, 0, 1, 1}, 0.22f, Palette::CellColors::DayColor(Palette::kBoard)}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int kind = kCells[row][column];
            art.push_back({{kPad + column * (kSide + kGap), kPad + row * (kSide + kGap), kSide, kSide}, 0.05f,
                           kind > 0 ? Palette::CellColors::Day().Cell(kind) : Palette::CellColors::Day().empty});
        }
    }
    return art;
}

}  // namespace blocks::board_view
