/*
 * Rasterises icon art and saves it through WritePng, logging SDL's error on failure.
 */
#include "platform/app/IconFile.h"

#include <SDL.h>

#include <vector>

#include "log/Log.h"
#include "platform/app/PngFile.h"

namespace blocks::platform {

bool WriteIconPng(const IconArt& art, int size, const std::string& path) {
    std::vector<std::uint8_t> pixels = RasterIcon(art, size);
    // The surface borrows pixels without copying, so the vector must outlive it; size 16 gives
    // 64-byte rows.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    bool written = surface && WritePng(surface, path);
    if (!written) log::Error("Icon not written: {}: {}", path, SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return written;
}

}  // namespace blocks::platform
