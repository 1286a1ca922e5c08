// Sprites: pictures drawn at start-up into pixel buffers and registered by name.
// A SpriteId is a small index; 0 is "no sprite". Back ends turn the registered pixels
// into textures (and rebuild them after a device reset) from this registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace gelmo {

using SpriteId = uint32_t;
constexpr SpriteId kNoSprite = 0;

// Pixels are straight (non-premultiplied) RGBA, one uint32_t each, packed as
// 0xAABBGGRR (so the bytes in memory read R, G, B, A on a little-endian machine).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, top row first, width * height entries

  Image() = default;
  Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

constexpr uint32_t PackRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// A picture kept row by row without the clear pixels (zero in every byte) at either end of
// each row: about half the bytes of the game's art, most of it round shapes on a clear ground.
struct TrimmedPixels {
  struct Row {
    uint32_t offset = 0;             // into `pixels`
    uint16_t first = 0, length = 0;  // the kept run: columns first .. first + length - 1
  };
  std::vector<Row> rows;  // one per row of the picture
  std::vector<uint32_t> pixels;
};

struct SpriteInfo {
  std::string name;
  Image image;                   // its pixels may be empty: see Sprites::SetKeepPixels and SetTrimPixels
  float pixelsPerUnit = 100.0f;  // world size = pixel size / pixelsPerUnit
  Vector2 pivot{0.5f, 0.5f};     // 0..1 from the bottom-left corner of the picture
  // Set by the registry: every pixel opaque, and the pixels when they are kept trimmed.
  bool opaque = false;
  TrimmedPixels trimmed;
};

class Sprites {
 public:
  // Registers a sprite; a name registered again replaces the picture and keeps its id.
  static SpriteId Add(SpriteInfo info);
  // kNoSprite when the name is unknown.
  static SpriteId Find(std::string_view name);
  static const SpriteInfo* Get(SpriteId id);
  // Number of ids handed out so far (valid ids are 1..Count()).
  static uint32_t Count();
  // World-unit size of a sprite.
  static Vector2 WorldSize(SpriteId id);
  // Bumped whenever a picture is added or replaced, so back ends know to upload.
  static uint64_t Revision();
  static void Clear();
  // A process that never draws keeps only each picture's size (pixels are dropped as they
  // are added): sizes are all the game itself asks of a sprite.
  static void SetKeepPixels(bool keep);
  static bool keepsPixels();
  // A process that draws but never reads the registry's pixels in place (the window's and
  // the screenshot's renderers) keeps them trimmed (see TrimmedPixels), from the next Add on.
  static void SetTrimPixels(bool trim);
  static bool trimsPixels();
  // Trims the picture's pixels now (safe on any thread: it touches only `info`), so that a
  // picture made on a worker thread is never held whole beyond its making.
  static void Trim(SpriteInfo& info);
  // Whether the sprite's pixels are kept, in full or trimmed.
  static bool HasPixels(const SpriteInfo& info);
  // Writes the sprite's width * height pixels to `out`, row-major (nothing when it has none).
  static void ReadPixels(const SpriteInfo& info, uint32_t* out);
};

}  // namespace gelmo
