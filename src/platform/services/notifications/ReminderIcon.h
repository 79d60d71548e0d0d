#pragma once
// The picture a reminder shows: the game's own icon, not a generic one.
#include <filesystem>
#include <string>

namespace blocks::platform {

// The desktop entry's id, which notification services use to show the game's name.
inline constexpr const char* kDesktopEntry = "blocks";

// The icon as a file address when the binary in `binaryFolder` has the icon theme beside it
// (PREFIX/bin with PREFIX/share/icons, or a build folder), otherwise the theme name "blocks",
// which an installed package provides.
std::string ReminderIcon(const std::filesystem::path& binaryFolder);

}  // namespace blocks::platform
