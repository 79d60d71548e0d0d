#pragma once
// Predictions of what a clear would remove, without changing the grid.
#include <array>
#include <vector>

#include "puzzle/Grid.h"
#include "puzzle/Logic.h"

namespace blocks::puzzle::BlockExtension {

inline constexpr int QUAD_BORDER = Logic::QUAD_BORDER;

bool PredictFullColumn(const Grid& grid, int x);
bool PredictFullRow(const Grid& grid, int y);
bool PredictFullQuad(const Grid& grid, int q);
Flags PredictFullColumns(const Grid& grid);
Flags PredictFullRows(const Grid& grid);
Flags PredictFullQuads(const Grid& grid);

// The cells of each ring in ring-walk order, built once.
const std::array<std::vector<Position>, QUAD_BORDER>& quadMap();

}  // namespace blocks::puzzle::BlockExtension
