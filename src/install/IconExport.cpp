// Writes the game's icon into an icon theme folder, one PNG per application size
// (THEME/NxN/apps/blocks.png), so the desktop entry, the launcher and the reminders show the
// same picture as the window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "board_view/GameIcon.h"
#include "platform/app/IconFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s THEME_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    const blocks::platform::IconArt art = blocks::board_view::GameIcon();
    for (int size : blocks::platform::kThemeIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = theme / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !blocks::platform::WriteIconPng(art, size, (folder / "blocks.png").string())) return 1;
    }
    return 0;
}
