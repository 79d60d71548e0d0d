#pragma once
// Starts the game from the command line's options.
#include "CommandLine.h"

namespace blocks::boot {

int RunGame(const GameOptions& options);

}  // namespace blocks::boot
