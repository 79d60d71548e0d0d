/*
 * Asks SDL for the per-user preference folder, and falls back to blocks-data under the working
 * directory when SDL returns none.
 */
#include "platform/storage/DataDirectory.h"

#include <SDL.h>

namespace blocks::platform {

std::filesystem::path DefaultDataDir() {
    char* path = SDL_GetPrefPath("", "blocks");
    if (!path) return std::filesystem::current_path() / "blocks-data";
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace blocks::platform
