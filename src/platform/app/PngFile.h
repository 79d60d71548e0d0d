#pragma once
// Writes a surface as a PNG file: the screenshots of tests and tools.
#include <string>

struct SDL_Surface;

namespace blocks::platform {

// False, with SDL's error set, when the file cannot be written.
bool WritePng(SDL_Surface* surface, const std::string& path);

}  // namespace blocks::platform
