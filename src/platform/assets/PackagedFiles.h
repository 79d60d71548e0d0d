#pragma once
// The packaged-files folder: whole-file reads of the files shipped with the game.
#include <filesystem>
#include <optional>
#include <string>

namespace blocks::platform {

class PackagedFiles {
public:
    explicit PackagedFiles(std::filesystem::path folder) : _folder(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return _folder; }
    // The file's bytes; none (with a log line) when it is missing, unreadable, or the name
    // would leave the folder (absolute, or with "..").
    std::optional<std::string> ReadAll(const std::string& relativePath) const;

private:
    std::filesystem::path _folder;
};

}  // namespace blocks::platform
