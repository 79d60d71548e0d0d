// Writes the game's icon into an icon theme folder, one PNG per application size
// (THEME/NxN/apps/blocks.png), so the desktop entry, the launcher and the reminders show the
// same picture as the window. With --web, the sizes a web app's manifest names
// (FOLDER/icon-N.png), for the page a phone installs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "board_view/GameIcon.h"
#include "platform/app/IconFile.h"

namespace {

int WriteWebIcons(const std::filesystem::path& folder, const blocks::platform::IconArt& art) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int size : {192, 512}) {
        const auto file = folder / ("icon-" + std::to_string(size) + ".png");
        if (error || !blocks::platform::WriteIconPng(art, size, file.string())) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool web = argc == 3 && std::string(argv[1]) == "--web";
    if (argc != 2 && !web) {
        std::fprintf(stderr, "usage: %s THEME_FOLDER | --web FOLDER\n", argv[0]);
        return 2;
    }
    const blocks::platform::IconArt art = blocks::board_view::GameIcon();
    if (web) return WriteWebIcons(argv[2], art);
    const std::filesystem::path theme = argv[1];
    for (int size : blocks::platform::kThemeIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = theme / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !blocks::platform::WriteIconPng(art, size, (folder / "blocks.png").string())) return 1;
    }
    return 0;
}
