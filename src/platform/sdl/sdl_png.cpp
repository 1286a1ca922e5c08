#include "platform/sdl/sdl_png.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace gelmo {
namespace {

// An SDL_RWops that appends whatever is written to it to a byte vector: SDL_image encodes the
// picture into memory, and the file is then written whole (or not at all) by Files.
size_t AppendWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}
Sint64 AppendSize(SDL_RWops* rw) {
  return Sint64(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
Sint64 AppendSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only "where am I" is answered: the end, where every write goes.
  return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? AppendSize(rw) : -1;
}
size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
int FreeRw(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

SDL_Surface* WrapImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height))
    return nullptr;
  // Each pixel is one 32-bit value with red in the low byte and alpha in the high one: SDL's
  // packed ABGR8888, whatever the byte order of the machine.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
}

bool EncodePng(const Image& image, std::vector<unsigned char>& out, std::string* error) {
  out.clear();
  SDL_Surface* surface = WrapImage(image);
  if (!surface) {
    if (error) *error = "no picture to encode";
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    if (error) *error = std::string("cannot encode the picture: ") + SDL_GetError();
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = AppendSize;
  rw->seek = AppendSeek;
  rw->read = NoRead;
  rw->write = AppendWrite;
  rw->close = FreeRw;
  rw->hidden.unknown.data1 = &out;
  int status = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (status != 0 || out.empty()) {
    if (error) *error = std::string("cannot encode the picture: ") + IMG_GetError();
    return false;
  }
  return true;
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  std::vector<unsigned char> png;
  std::string why;
  if (!EncodePng(image, png, &why)) {
    if (error) *error = (image.pixels.empty() ? "no picture to write to " + path : why);
    return false;
  }
  // Written beside the target and renamed over it once complete: a failed write leaves no
  // truncated picture behind.
  if (!Files::WriteWhole(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                         &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace gelmo
