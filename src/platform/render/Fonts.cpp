/*
 * Picks font files by probing fixed Linux paths in order of preference. One search stops at the
 * first file present, the other collects all that are present and leaves out the first search's
 * result.
 */
#include "platform/render/Fonts.h"

#include <array>
#include <filesystem>

namespace blocks::platform {

namespace {

// The error_code overload does not throw for a path that cannot be examined; such a font counts as
// absent.
bool Exists(const char* path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::string FindGameFont() {
    static constexpr std::array kCandidates{
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* candidate : kCandidates) {
        if (Exists(candidate)) return candidate;
    }
    return {};
}

std::vector<std::string> FindFallbackFonts() {
    // DejaVu (a dependency) covers the European scripts; the CJK fonts are used when installed.
    static constexpr std::array kCandidates{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    };
    // Compared by content below. If the game's font is DejaVuSans-Bold, the list can start with
    // DejaVuSans; if none was found, the empty string excludes nothing.
    const std::string game = FindGameFont();
    std::vector<std::string> fonts;
    for (const char* candidate : kCandidates) {
        if (candidate != game && Exists(candidate)) fonts.emplace_back(candidate);
    }
    return fonts;
}

}  // namespace blocks::platform
