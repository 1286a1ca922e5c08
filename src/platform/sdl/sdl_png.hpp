// Pictures of the game (RGBA images from the art code) as SDL surfaces and PNG files, written
// by SDL_image.
#pragma once

#include <string>

#include "platform/sprite.hpp"

struct SDL_Surface;

namespace gelmo {

// A surface that shares the image's pixels (the image must outlive it); null for an empty image.
SDL_Surface* WrapImage(const Image& image);
// Writes `image` as a PNG file. On failure returns false and, when `error` is given, says why.
bool SavePng(const Image& image, const std::string& path, std::string* error);

}  // namespace gelmo
