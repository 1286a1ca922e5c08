// Pictures of the game (RGBA images from the art code) as SDL surfaces and PNG files, encoded
// by SDL_image and written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "platform/sprite.hpp"

struct SDL_Surface;

namespace gelmo {

// A surface that shares the image's pixels (the image must outlive it); null for an empty image.
SDL_Surface* WrapImage(const Image& image);
// The PNG file's bytes for `image`; false with a reason for an empty image.
bool EncodePng(const Image& image, std::vector<unsigned char>& out, std::string* error);
// Writes `image` as a PNG file. On failure returns false and, when `error` is given, says why.
bool SavePng(const Image& image, const std::string& path, std::string* error);

}  // namespace gelmo
