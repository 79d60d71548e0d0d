#include "sim/ModeRecords.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/json/Json.h"
#include "log/Log.h"

namespace blocks::sim {

namespace {
constexpr const char* kMasterDocument = "DefaultMaster.json";
constexpr const char* kModeKey = "Blocks_MasterMode";
}  // namespace

std::vector<puzzle::MasterMode> LoadModeRecords(const CommonOptions& options) {
    std::vector<puzzle::MasterMode> modes;
    if (!options.remoteConfig.empty()) {
        log::Warn("sim: remote configuration is not applied yet, ignoring {}", options.remoteConfig);
    }
    const auto path = std::filesystem::path(options.assetsDir) / kMasterDocument;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log::Error("sim: cannot read {}", path.string());
        return modes;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        json::Json document = json::ParseUntrusted(text.str());
        auto list = document.find(kModeKey);
        if (list == document.end()) {
            log::Error("sim: {} has no {}", path.string(), kModeKey);
            return modes;
        }
        json::Read(*list, modes, kModeKey);
    } catch (const json::JsonError& error) {
        log::Error("sim: {} is malformed: {}", path.string(), error.what());
        modes.clear();
    }
    return modes;
}

}  // namespace blocks::sim
