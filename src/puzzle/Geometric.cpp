/*
 * Holds the board and piece grids and leaves the rules of placing and clearing to Logic. For
 * saving, BeforeEncode turns the grid into rows; for loading, AfterDecode checks the rows and
 * rebuilds the grid, so play itself works on values alone.
 */
#include "puzzle/Geometric.h"

#include <algorithm>
#include <string>

#include "log/Log.h"
#include "puzzle/Errors.h"
#include "puzzle/Logic.h"

namespace blocks::puzzle {

namespace {
constexpr int kBoardSide = 8;
constexpr std::int32_t kLowestCell = -1;
constexpr std::int32_t kHighestCell = 9;
}  // namespace

bool Geometric::CanInsert(const Geometric& other, int x, int y) const {
    return Logic::CanInsert(values, other.values, x, y);
}

void Geometric::Insert(const Geometric& other, int x, int y) { Logic::Insert(values, other.values, x, y); }

void Geometric::Collect(std::vector<bool>& colums, std::vector<bool>& rows) { Logic::Collect(values, colums, rows); }

void Geometric::CollectQuad(std::vector<bool>& quads) { Logic::CollectQuad(values, quads); }

void Geometric::SetupBoard(puzzle::Shape boardShape) {
    shape = boardShape;
    values = Grid(kBoardSide, kBoardSide);
    if (shape == puzzle::Shape::QUAD) SetupQuad();
}

void Geometric::SetupQuad() {
    // The indices suit a side of 8 and Set throws outside the grid, so SetupBoard creates the grid
    // before it calls this.
    for (int y = 3; y <= 4; ++y) {
        for (int x = 3; x <= 4; ++x) values.Set(x, y, -1);
    }
}

void Geometric::Copy(const Geometric& source) {
    shape = source.shape;
    values = source.values;
}

void Geometric::BeforeEncode() {
    log::Debug("Before EnCode");
    encodeValues = values.ToRows();
}

void Geometric::AfterDecode() {
    log::Debug("After EnCode");
    // Built in a local, so values stays unchanged if the rows are ragged or a cell fails the range
    // check.
    Grid decoded = Grid::FromRows(encodeValues);
    for (const auto& row : encodeValues) {
        for (auto cell : row) {
            if (cell < kLowestCell || cell > kHighestCell) {
                throw MalformedGridError("cell value " + std::to_string(cell) + " is outside -1 .. 9");
            }
        }
    }
    values = std::move(decoded);
}

void NextGeometric::Copy(const Geometric& source) {
    // Checked before anything is copied, so a refused source leaves this slot as it was.
    const auto* slot = dynamic_cast<const NextGeometric*>(&source);
    if (slot == nullptr) throw InvalidCastError("a piece slot can only be copied from another piece slot");
    Geometric::Copy(source);
    removed = slot->removed;
}

int CleanUpResult::Count(const std::optional<std::vector<bool>>& flags) {
    // An absent array counts as 0, so GetScore can add up both shapes: two full columns and one
    // full row give 8 * 3 = 24.
    if (!flags) return 0;
    return static_cast<int>(std::count(flags->begin(), flags->end(), true));
}

}  // namespace blocks::puzzle
