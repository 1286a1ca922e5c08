/*
 * Blends rows of 32-bit pixels, either source pixels or one flat tint over the destination, four
 * at a time where SSE2 is compiled in. What is left of a row, or the whole row without SSE2, goes
 * through the header's one-pixel functions. Both paths must give the same bytes, or a row's last
 * pixels would differ from the rest, so the arithmetic has to change in both places together.
 */
#include "platform/sdl/pixel_blend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gelmo {

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i lanes255 = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // Alpha now sits alone in its 32-bit lane, so each compare yields a mask over the whole pixel,
    // ready for the selects below.
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
    const int clearMask = _mm_movemask_epi8(clear), opaqueMask = _mm_movemask_epi8(opaque);
    if (clearMask == 0xffff) continue;  // nothing shows: most of a sparse layer
    __m128i* to = reinterpret_cast<__m128i*>(dst + i);
    if (opaqueMask == 0xffff) {
      _mm_storeu_si128(to, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(to);
    // Two pixels a half, a channel a 16-bit lane; each pixel's alpha in all four of its lanes.
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xff), 0xff);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xff), 0xff);
    // The alpha lane of the source takes 255 as its factor, as SDL's blend has it.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i kLo = _mm_or_si128(_mm_and_si128(aLo, colourLanes), alphaLane);
    const __m128i kHi = _mm_or_si128(_mm_and_si128(aHi, colourLanes), alphaLane);
    const __m128i iaLo = _mm_sub_epi16(lanes255, aLo), iaHi = _mm_sub_epi16(lanes255, aHi);
    // A product reaches at most 255 * 255 = 65025, which fits an unsigned lane, so the shift has
    // to be the logical one. Each share is cut down before the sum: source 200 at alpha 128 over
    // 100 gives 100 + 49 = 149.
    const __m128i outLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, kLo), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(dLo, iaLo), 8));
    const __m128i outHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, kHi), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(dHi, iaHi), 8));
    __m128i blended = _mm_packus_epi16(outLo, outHi);
    // The formula would turn an opaque 255 into 254 (65025 >> 8), so opaque pixels take the source
    // unchanged.
    blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    // Likewise a clear pixel would darken the destination slightly, so it keeps its old value.
    blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
    _mm_storeu_si128(to, blended);
  }
#endif
  for (; i < n; ++i) dst[i] = BlendPixel(dst[i], src[i]);
}

void BlendFillRow(uint32_t* dst, int n, uint32_t tint) {
  int i = 0;
#if defined(__SSE2__)
  const uint32_t a = tint >> 24, ia = 255 - a;
  const uint32_t r = (tint & 0xff) * a / 255, g = (tint >> 8 & 0xff) * a / 255,
                 b = (tint >> 16 & 0xff) * a / 255;
  // Lanes in memory order: blue, green, red, the unused byte (which comes out 0).
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i colour = _mm_set_epi16(0, short(r), short(g), short(b), 0, short(r), short(g), short(b));
  const __m128i keep = _mm_set_epi16(0, short(ia), short(ia), short(ia), 0, short(ia), short(ia), short(ia));
  // x / 255 for x up to 255 * 255, exactly: (x + 1 + (x >> 8)) >> 8.
  auto over255 = [&](__m128i x) {
    // The largest input gives 65025 + 1 + 254 = 65280, still within 16 bits, and 255 after the
    // shift.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(at);
    // The tint's share is at most a and the pixel's at most 255 - a, so no channel passes 255:
    // white at alpha 128 over white is 127 + 128.
    const __m128i lo = _mm_add_epi16(over255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)), colour);
    const __m128i hi = _mm_add_epi16(over255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)), colour);
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendFillPixel(dst[i], tint);
}

}  // namespace gelmo
