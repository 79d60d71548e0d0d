#pragma once
// The game's icon written as a PNG file, for the desktop's icon theme.
#include <string>

#include "platform/app/WindowIcon.h"

namespace blocks::platform {

// Side lengths of the icon theme's application folders (hicolor/NxN/apps).
inline constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// False (with a log line) when the file cannot be written.
bool WriteIconPng(const IconArt& art, int size, const std::string& path);

}  // namespace blocks::platform
