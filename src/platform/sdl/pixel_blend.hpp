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

}  // namespace gelmo
