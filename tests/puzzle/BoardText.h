#pragma once
// Boards written as text in tests: one string per row, '.' empty, '#' blocked, digits kinds.
#include <string>
#include <vector>

#include "puzzle/Grid.h"

namespace blocks::puzzle::testing {

inline Grid BoardFromText(const std::vector<std::string>& rows) {
    Grid grid(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int y = 0; y < grid.Rows(); ++y) {
        for (int x = 0; x < grid.Columns(); ++x) {
            char cell = rows[y][x];
            grid.Set(x, y, cell == '.' ? 0 : cell == '#' ? -1 : cell - '0');
        }
    }
    return grid;
}

}  // namespace blocks::puzzle::testing
