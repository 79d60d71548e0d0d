#pragma once
// `blocks sim`: plays whole games of one mode on the puzzle core and reports what a
// balance designer needs. Returns the process exit code (2 for bad arguments).
#include "CommandLine.h"

namespace blocks::sim {

int Run(const SimOptions& options);

}  // namespace blocks::sim
