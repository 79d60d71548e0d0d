#pragma once
// Starts the game as a new process, as a reminder's action does.
#include <string>

namespace blocks::platform {

// Runs this executable with the data folder (when not the default) and the action's id; the
// arguments go to the program as they are, never through a shell.
bool LaunchGameFromNotification(const std::string& dataDir, const std::string& identifier);

}  // namespace blocks::platform
