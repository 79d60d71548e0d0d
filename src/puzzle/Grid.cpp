/*
 * Keeps the cells in one vector, row after row, and converts them to and from lists of rows. At
 * and Set both go through Offset for their bounds check, and the list constructor relies on
 * FromRows to refuse uneven rows.
 */
#include "puzzle/Grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "puzzle/Errors.h"

namespace blocks::puzzle {

Grid::Grid(int rows, int columns, std::int32_t fill)
    : _rows(std::max(rows, 0)), _columns(std::max(columns, 0)),
      _cells(static_cast<size_t>(_rows) * static_cast<size_t>(_columns), fill) {
    // The members are built before this line runs, hence the clamping to 0 above: a negative size
    // cast to size_t would ask for a huge vector first.
    if (rows < 0 || columns < 0) throw std::invalid_argument("a grid cannot have a negative size");
}

Grid::Grid(std::initializer_list<std::initializer_list<std::int32_t>> rows) {
    puzzle::Rows list;
    for (const auto& row : rows) list.emplace_back(row);
    *this = FromRows(list);
}

int Grid::Offset(int x, int y) const {
    // Both coordinates are checked, not just the index: with 8 columns, (9, 0) would give 9, which
    // is cell (1, 1).
    if (x < 0 || y < 0 || x >= _columns || y >= _rows) {
        throw IndexOutOfRangeError("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                                   std::to_string(_columns) + " x " + std::to_string(_rows) + " grid");
    }
    return y * _columns + x;
}

std::int32_t Grid::At(int x, int y) const { return _cells[Offset(x, y)]; }

void Grid::Set(int x, int y, std::int32_t value) { _cells[Offset(x, y)] = value; }

Rows Grid::ToRows() const {
    puzzle::Rows rows(_rows);
    for (int y = 0; y < _rows; ++y) {
        rows[y].assign(_cells.begin() + y * _columns, _cells.begin() + (y + 1) * _columns);
    }
    return rows;
}

Grid Grid::FromRows(const puzzle::Rows& rows) {
    if (rows.empty() || rows.front().empty()) throw MalformedGridError("a grid needs at least one row and one column");
    Grid grid(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int y = 0; y < grid._rows; ++y) {
        // Must come before the copy, since a longer row would spill into the next one or past the
        // end of the cells.
        if (static_cast<int>(rows[y].size()) != grid._columns) {
            throw MalformedGridError("row " + std::to_string(y) + " has " + std::to_string(rows[y].size()) +
                                     " cells, the first row has " + std::to_string(grid._columns));
        }
        std::copy(rows[y].begin(), rows[y].end(), grid._cells.begin() + y * grid._columns);
    }
    return grid;
}

}  // namespace blocks::puzzle
