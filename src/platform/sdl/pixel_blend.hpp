// Blending a row of ARGB8888 pixels over a row of XRGB8888 ones, as SDL's software renderer
// does it (each channel: source times alpha over 256, plus destination times 255 - alpha over
// 256; a clear pixel leaves the destination, an opaque one replaces it), several pixels at a
// time where the processor allows. SDL's own blit takes one pixel at a time.
#pragma once

#include <cstdint>

namespace gelmo {

void BlendRow(uint32_t* dst, const uint32_t* src, int n);

// One pixel, the same way.
inline uint32_t BlendPixel(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t ia = 255 - a;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
    out |= (((sc * a) >> 8) + ((dc * ia) >> 8)) << shift;
  }
  // The alpha byte comes out as SDL's does: the source's times 255 over 256, plus the
  // destination's share (the window's format ignores it).
  const uint32_t da = d >> 24;
  return out | ((((s >> 24) * 255 >> 8) + ((da * ia) >> 8)) & 0xff) << 24;
}

// A colour blended over a row of XRGB8888 pixels, as SDL's software renderer fills a rect with
// blending: `tint` is the colour (red in the low byte, alpha in the high one); each channel comes
// out as the colour's times alpha over 255 plus the pixel's times 255 - alpha over 255, and the
// unused byte as 0. SDL fills one pixel at a time.
void BlendFillRow(uint32_t* dst, int n, uint32_t tint);

inline uint32_t BlendFillPixel(uint32_t d, uint32_t tint) {
  const uint32_t a = tint >> 24, ia = 255 - a;
  const uint32_t r = (tint & 0xff) * a / 255, g = (tint >> 8 & 0xff) * a / 255,
                 b = (tint >> 16 & 0xff) * a / 255;
  const uint32_t dr = d >> 16 & 0xff, dg = d >> 8 & 0xff, db = d & 0xff;
  return (ia * dr / 255 + r) << 16 | (ia * dg / 255 + g) << 8 | (ia * db / 255 + b);
}

}  // namespace gelmo
