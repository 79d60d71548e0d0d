/*
 * Saves through SDL_image, whose zero for success becomes true here.
 */
#include "platform/app/PngFile.h"

#include <SDL_image.h>

namespace blocks::platform {

bool WritePng(SDL_Surface* surface, const std::string& path) { return IMG_SavePNG(surface, path.c_str()) == 0; }

}  // namespace blocks::platform
