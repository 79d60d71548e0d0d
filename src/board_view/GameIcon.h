#pragma once
// The program's icon: three pieces of the game's cells, in its colours, on the board.
#include "platform/app/WindowIcon.h"

namespace blocks::board_view {

platform::IconArt GameIcon();

}  // namespace blocks::board_view
