#include <SDL.h>

#include "platform/app/PngFile.h"

namespace blocks::platform {

// The page's own screenshots (the browser's) stand in for these.
bool WritePng(SDL_Surface*, const std::string&) {
    SDL_SetError("the browser build writes no PNG files");
    return false;
}

}  // namespace blocks::platform
