// The game's icon: the default gelmo clinging to a stone wall against the evening sky of the
// shaft, on a rounded square. Drawn from the game's own sprites, so it always matches them;
// the install's hicolor icon and the window icon both come from here.
#include <algorithm>
#include <cmath>

#include "art/art.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo {
namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Straight-alpha "over" of one RGBA pixel onto another.
uint32_t Over(uint32_t dst, uint32_t src) {
  float sa = float(src >> 24) / 255.0f, da = float(dst >> 24) / 255.0f;
  float oa = sa + da * (1 - sa);
  if (oa <= 0) return 0;
  auto ch = [&](int shift) {
    float s = float((src >> shift) & 0xff), d = float((dst >> shift) & 0xff);
    return Byte((s * sa + d * da * (1 - sa)) / oa);
  };
  return PackRGBA(ch(0), ch(8), ch(16), Byte(oa * 255.0f));
}

// Bilinear sample of a picture at (u, v) in its pixels, transparent outside it.
uint32_t Sample(const Image& im, float u, float v) {
  if (u < 0 || v < 0 || u > float(im.width - 1) || v > float(im.height - 1)) return 0;
  int x0 = int(u), y0 = int(v);
  int x1 = std::min(x0 + 1, im.width - 1), y1 = std::min(y0 + 1, im.height - 1);
  float fx = u - float(x0), fy = v - float(y0);
  float acc[4] = {0, 0, 0, 0};
  auto add = [&](uint32_t p, float w) {
    float a = float(p >> 24) * w;
    acc[0] += float(p & 0xff) * a;
    acc[1] += float((p >> 8) & 0xff) * a;
    acc[2] += float((p >> 16) & 0xff) * a;
    acc[3] += a;
  };
  add(im.at(x0, y0), (1 - fx) * (1 - fy));
  add(im.at(x1, y0), fx * (1 - fy));
  add(im.at(x0, y1), (1 - fx) * fy);
  add(im.at(x1, y1), fx * fy);
  if (acc[3] <= 0) return 0;
  return PackRGBA(Byte(acc[0] / acc[3]), Byte(acc[1] / acc[3]), Byte(acc[2] / acc[3]), Byte(acc[3]));
}

// Draws `src` scaled so that its width becomes `w`, its top-left at (x, y).
void Stamp(Image& dst, const Image& src, float x, float y, float w) {
  if (src.width <= 0 || src.height <= 0) return;
  float k = float(src.width) / w;
  float h = float(src.height) / k;
  for (int py = std::max(0, int(y)); py < std::min(dst.height, int(y + h) + 1); ++py)
    for (int px = std::max(0, int(x)); px < std::min(dst.width, int(x + w) + 1); ++px) {
      uint32_t s = Sample(src, (float(px) + 0.5f - x) * k - 0.5f, (float(py) + 0.5f - y) * k - 0.5f);
      if (s >> 24) dst.at(px, py) = Over(dst.at(px, py), s);
    }
}

}  // namespace

Image DrawGameIcon(int size) {
  Image icon(size, size, 0);
  if (size <= 0) return icon;
  const float s = float(size);
  const float radius = s * 0.18f, inset = s * 0.03f;
  const Rgb top{46, 60, 120}, bottom{255, 170, 110};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance outside the rounded square, for a soft edge.
      float cx = std::clamp(float(x) + 0.5f, inset + radius, s - inset - radius);
      float cy = std::clamp(float(y) + 0.5f, inset + radius, s - inset - radius);
      float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius;
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      Rgb c = Mix(top, bottom, float(y) / s);
      icon.at(x, y) = PackRGBA(Byte(c.r), Byte(c.g), Byte(c.b), Byte(a * 255.0f));
    }

  if (!Sprites::Find(GelmoSpriteName(int(Skin::Default), GelmoFamily::Idle, 0))) RegisterArt();
  auto keepInside = [&](Image& layer) {
    for (size_t i = 0; i < layer.pixels.size(); ++i) {
      uint32_t mask = icon.pixels[i] >> 24;
      uint32_t p = layer.pixels[i];
      layer.pixels[i] = (p & 0xffffffu) | (uint32_t(Byte(float(p >> 24) * float(mask) / 255.0f)) << 24);
    }
  };
  Image layer(size, size, 0);
  // The registry may keep its pictures trimmed: each is read back whole.
  auto whole = [](const SpriteInfo* info) {
    Image im;
    if (!info || !Sprites::HasPixels(*info)) return im;
    im = Image(info->image.width, info->image.height);
    Sprites::ReadPixels(*info, im.pixels.data());
    return im;
  };
  const Image wall = whole(Sprites::Get(Sprites::Find(WallSpriteName(0, false))));
  if (wall.width > 0)
    for (float y = -s * 0.5f; y < s; y += s * 0.8f) Stamp(layer, wall, s * 0.76f, y, s * 0.24f);
  const Image gelmo =
      whole(Sprites::Get(Sprites::Find(GelmoSpriteName(int(Skin::Default), GelmoFamily::Idle, 0))));
  if (gelmo.width > 0) Stamp(layer, gelmo, s * 0.1f, s * 0.26f, s * 0.74f);
  keepInside(layer);
  for (size_t i = 0; i < icon.pixels.size(); ++i)
    if (layer.pixels[i] >> 24) icon.pixels[i] = Over(icon.pixels[i], layer.pixels[i]);
  return icon;
}

}  // namespace gelmo
// clang-format on
