#include "platform/sdl/sdl_png.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace gelmo {

SDL_Surface* WrapImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height))
    return nullptr;
  // Each pixel is one 32-bit value with red in the low byte and alpha in the high one: SDL's
  // packed ABGR8888, whatever the byte order of the machine.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  SDL_Surface* surface = WrapImage(image);
  if (!surface) {
    if (error) *error = "no picture to write to " + path;
    return false;
  }
  int status = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (status != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace gelmo
