#include "sim/ModeRecords.h"

#include "data/Data.h"
#include "data/DataRuntime.h"

namespace blocks::sim {

std::vector<puzzle::MasterMode> LoadModeRecords(const CommonOptions& options) {
    // The game's own loading: defaults, the shipped master document, then remote values.
    auto runtime = data::LoadForRun(options);
    return data::Data::Alls<puzzle::MasterMode>();
}

}  // namespace blocks::sim
