#pragma once
// Starts the game from the command line's options.
#include "CommandLine.h"

namespace blocks::boot {

// Exit code of a game that was to show a window with no display to show it on.
inline constexpr int kNoDisplay = 2;

int RunGame(const GameOptions& options);
// Shows the reminders that are due; a reminder's action starts the game.
int RunNotify(const NotifyOptions& options);

}  // namespace blocks::boot
