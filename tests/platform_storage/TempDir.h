#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace blocks::testing {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "blocks-storage-")
        : _path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + std::to_string(++_count))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    static inline int _count = 0;
    std::filesystem::path _path;
};

}  // namespace blocks::testing
