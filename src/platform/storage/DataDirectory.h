#pragma once
#include <filesystem>

namespace blocks::platform {

// The user's data folder for the game (SDL's preference path), for runs without --data-dir.
std::filesystem::path DefaultDataDir();

}  // namespace blocks::platform
