/*
 * Reads a whole file into memory after checking its relative name against the folder rule.
 */
#include "platform/assets/PackagedFiles.h"

#include <fstream>
#include <sstream>

#include "log/Log.h"

namespace blocks::platform {

namespace {

// Judges the name alone, without touching the disk. Any ".." is refused, even in "a/../b"; a root
// name such as a drive letter would replace the folder when joined.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> PackagedFiles::ReadAll(const std::string& relativePath) const {
    std::filesystem::path relative(relativePath);
    if (!StaysInside(relative)) {
        log::Error("Packaged file name refused: {}", relativePath);
        return std::nullopt;
    }
    // Binary mode keeps line endings unchanged.
    std::ifstream in(_folder / relative, std::ios::binary);
    if (!in) {
        log::Warn("Packaged file not found: {}", (_folder / relative).string());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace blocks::platform
