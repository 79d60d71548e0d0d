#pragma once
// The fixed piece catalogue and the four difficulty pools drawn from it. The grids live
// for the whole program and are never modified; slots and pools refer to them.
#include "puzzle/Grid.h"
#include "puzzle/Logic.h"

namespace blocks::puzzle::Pattern {

extern const Grid b1, b2, b3, b4_1, b4_2, b5_1, b5_2, b6_1, b6_2, b7_1, b7_2;
extern const Grid b8_1, b8_2, b8_3, b8_4, b9_1, b9_2, b9_3, b9_4;

// Every catalogue grid once, in declaration order.
const PieceList& All();

// New lists on each call; the pairs of corner and L pieces are drawn by shuffling.
PieceList Easy();
PieceList Medium();
PieceList Hard();
PieceList Extreme();

// The dealer recognises the single cell by the 1 in its top-left cell.
bool IsSingleCell(const Grid& piece);

}  // namespace blocks::puzzle::Pattern
