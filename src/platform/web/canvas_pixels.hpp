// The page's picture on its way to the canvas. The game draws into a window surface in the
// desktop's own format, XRGB8888 (the renderer's fast paths, memory copies and its own blending,
// are made for it); a 2D canvas takes RGBA bytes, opaque. Only the rectangles the renderer drew
// afresh are converted, into a picture of the canvas's size kept beside the surface, and only
// those are put on the canvas.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gelmo::web {

struct CanvasRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The rect cut to a w x h picture; empty (w or h 0) when nothing of it is inside.
inline CanvasRect ClipToCanvas(const CanvasRect& r, int w, int h) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + std::max(r.w, 0), w), y1 = std::min(r.y + std::max(r.h, 0), h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// One XRGB8888 pixel (B, G, R, X in memory) as the canvas's R, G, B, A bytes, A opaque.
inline uint32_t CanvasPixel(uint32_t xrgb) {
  return 0xff000000u | (xrgb & 0x0000ff00u) | ((xrgb >> 16) & 0xffu) | ((xrgb & 0xffu) << 16);
}

// Two pixels at once, as one 64-bit word: the same bytes as CanvasPixel on each half.
inline uint64_t CanvasPixels2(uint64_t xrgb2) {
  constexpr uint64_t kGreen = 0x0000ff000000ff00ull, kLow = 0x000000ff000000ffull;
  constexpr uint64_t kOpaque = 0xff000000ff000000ull;
  return kOpaque | (xrgb2 & kGreen) | ((xrgb2 >> 16) & kLow) | ((xrgb2 & kLow) << 16);
}

// Converts rect `r` (already clipped) of the XRGB8888 picture `from` (`fromPitch` pixels a row)
// into the canvas picture `to` (`toPitch` pixels a row), at the same place.
inline void ToCanvasPixels(const uint32_t* from, size_t fromPitch, uint32_t* to, size_t toPitch,
                           const CanvasRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* s = from + size_t(y) * fromPitch + size_t(r.x);
    uint32_t* d = to + size_t(y) * toPitch + size_t(r.x);
    int x = 0;
    for (; x + 2 <= r.w; x += 2) {
      uint64_t two;
      std::memcpy(&two, s + x, sizeof two);
      two = CanvasPixels2(two);
      std::memcpy(d + x, &two, sizeof two);
    }
    if (x < r.w) d[x] = CanvasPixel(s[x]);
  }
}

}  // namespace gelmo::web
