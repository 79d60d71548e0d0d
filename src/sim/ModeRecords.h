#pragma once
// Where the simulator's mode records come from: the data store's loader, as the game uses it.
#include <vector>

#include "CommandLine.h"
#include "puzzle/Mode.h"

namespace blocks::sim {

// Defaults, then the shipped master document, then the remote configuration if given; a bad
// document or value is logged by the loader and leaves what was there.
std::vector<puzzle::MasterMode> LoadModeRecords(const CommonOptions& options);

}  // namespace blocks::sim
