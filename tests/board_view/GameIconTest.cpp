// The program's icon, drawn from the game's cells at the sizes window managers ask for. With
// BLOCKS_WRITE_SCREENSHOTS=1 the size a window gets is written to docs/screenshots/window-icon.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "board_view/GameIcon.h"
#include "board_view/Palette.h"

namespace blocks::board_view {
namespace {

// Reads the RGBA pixel at a point given as fractions of the side. The products are cut to whole
// pixels, so 0.5 on a side of 128 is column 64. Both fractions must stay below 1, or the index
// leaves the row or the buffer.
platform::Color ColorAt(const std::vector<std::uint8_t>& pixels, int size, float x, float y) {
    const std::size_t at = (static_cast<std::size_t>(y * size) * size + static_cast<std::size_t>(x * size)) * 4;
    return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

bool Near(platform::Color a, platform::Color b) {
    // A channel may be off by one 8-bit step, which absorbs the rounding when a colour is turned
    // into bytes.
    auto close = [](float u, float v) { return std::abs(u - v) < 2.0f / 255; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

TEST(GameIcon, ShowsTheBoardWithPiecesOfTheGamesColoursAtEverySize) {
    const platform::IconArt art = GameIcon();
    for (int size : platform::kIconSizes) {
        const auto pixels = platform::RasterIcon(art, size);
        EXPECT_EQ(ColorAt(pixels, size, 0, 0).a, 0) << "round corners, size " << size;
        // 0.03 of the side stays close to the edge at every size: row 0 on a side of 32, row 3 on
        // one of 128.
        EXPECT_TRUE(Near(ColorAt(pixels, size, 0.5f, 0.03f), Palette::CellColors::DayColor(Palette::kBoard))) << "the board's edge, size " << size;
        EXPECT_TRUE(Near(ColorAt(pixels, size, 0.5f, 0.5f), Palette::CellColors::Day().Cell(3))) << "a piece's cell, size " << size;
    }
    const char* write = std::getenv("BLOCKS_WRITE_SCREENSHOTS");
    if (!write || std::string(write) != "1") return;
    constexpr int kSide = 128;
    auto pixels = platform::RasterIcon(art, kSide);
    // The surface borrows the vector's memory instead of copying it, so pixels must outlive the
    // surface, and freeing the surface leaves the vector alone. One row is 128 * 4 = 512 bytes.
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    auto path = std::filesystem::path(BLOCKS_SOURCE_DIR) / "docs/screenshots/window-icon.png";
    EXPECT_EQ(IMG_SavePNG(picture, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace blocks::board_view
