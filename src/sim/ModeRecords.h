#pragma once
// Where the simulator's mode records come from. One function, so that it can move to the
// data store's loader once that exists.
#include <vector>

#include "CommandLine.h"
#include "puzzle/Mode.h"

namespace blocks::sim {

// Defaults (no modes), then the shipped master document. A missing or malformed document
// is logged and leaves the defaults.
std::vector<puzzle::MasterMode> LoadModeRecords(const CommonOptions& options);

}  // namespace blocks::sim
