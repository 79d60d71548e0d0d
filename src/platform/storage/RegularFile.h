#pragma once
// Reading a whole file that may come from outside (a path on the command line, a packaged
// document). Opening never blocks: a FIFO, a device or a folder is refused at once, so a read
// can never hold up the game or its exit.
#include <cstddef>
#include <filesystem>
#include <string>

namespace blocks::platform {

struct RegularFileText {
    bool ok = false;
    std::string text;   // the contents when ok
    std::string error;  // why not otherwise
};

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace blocks::platform
