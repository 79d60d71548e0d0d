#pragma once
// A rectangular grid of cells, row index first: the board and every piece.
// A cell is addressed (x = column, y = row); 0 empty, 1 to 9 a piece kind, -1 blocked.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace blocks::puzzle {

using Rows = std::vector<std::vector<std::int32_t>>;

class Grid {
public:
    Grid() = default;
    Grid(int rows, int columns, std::int32_t fill = 0);
    // Rows top first, each row left to right; every row must be as long as the first.
    Grid(std::initializer_list<std::initializer_list<std::int32_t>> rows);

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    bool Empty() const { return _cells.empty(); }
    // Every cell, row after row; for code that walks the whole grid.
    const std::vector<std::int32_t>& Cells() const { return _cells; }

    // Both throw IndexOutOfRangeError outside the grid; nothing is clamped.
    std::int32_t At(int x, int y) const;
    void Set(int x, int y, std::int32_t value);

    // The list-of-rows form (row i holds cells (0, i) to (columns - 1, i)).
    puzzle::Rows ToRows() const;
    // Throws MalformedGridError for no rows, an empty first row or ragged rows.
    static Grid FromRows(const puzzle::Rows& rows);

    bool operator==(const Grid&) const = default;

private:
    int Offset(int x, int y) const;

    int _rows = 0;
    int _columns = 0;
    std::vector<std::int32_t> _cells;
};

}  // namespace blocks::puzzle
