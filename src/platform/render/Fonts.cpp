/*
 * Probes a fixed list of font paths from top to bottom and returns the first that exists, so their
 * order is the preference.
 */
#include "platform/render/Fonts.h"

#include <array>
#include <filesystem>

namespace blocks::platform {

std::string FindGameFont() {
    static constexpr std::array kCandidates{
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* candidate : kCandidates) {
        // With an error code, a failed lookup counts as absent instead of throwing.
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) return candidate;
    }
    return {};
}

}  // namespace blocks::platform
