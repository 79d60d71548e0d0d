#pragma once
// Authoring operations on the data documents: `blocks data export-master|export-user|clear-user|build-blacklist`.
#include "CommandLine.h"

namespace blocks::data {

// 0 on success, 1 when a document could not be written.
int RunDataTool(const DataToolOptions& options);

}  // namespace blocks::data
