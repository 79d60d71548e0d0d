#pragma once
// Starts the game from the command line's options.
#include "CommandLine.h"

namespace blocks::boot {

int RunGame(const GameOptions& options);
// Shows the reminders that are due; a reminder's action starts the game.
int RunNotify(const NotifyOptions& options);

}  // namespace blocks::boot
