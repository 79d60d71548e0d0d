#pragma once
#include "data/json/Json.h"

namespace blocks::puzzle {

// What a board clears: FULL complete rows and columns, QUAD complete square rings
// around a blocked centre.
enum class Shape { FULL = 0, QUAD = 1 };

}  // namespace blocks::puzzle

BLOCKS_JSON_ENUM(blocks::puzzle::Shape, FULL, QUAD)
