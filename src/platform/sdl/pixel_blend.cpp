/*
 * Blends a row four pixels at a time where SSE2 is there, and finishes the remainder, or the whole
 * row without it, through BlendPixel. Both paths give the same bytes, so the row's length does not
 * change how a pixel looks.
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
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
    // The mask has one bit a byte, so 0xffff means that all four pixels match.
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
    // Alpha sits in lane 3 of each pixel's four; 0xff picks that lane four times.
    const __m128i aLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xff), 0xff);
    const __m128i aHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xff), 0xff);
    // The alpha lane of the source takes 255 as its factor, as SDL's blend has it.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i kLo = _mm_or_si128(_mm_and_si128(aLo, colourLanes), alphaLane);
    const __m128i kHi = _mm_or_si128(_mm_and_si128(aHi, colourLanes), alphaLane);
    const __m128i iaLo = _mm_sub_epi16(lanes255, aLo), iaHi = _mm_sub_epi16(lanes255, aHi);
    // A product is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the low half
    // is all of it. Source 200 at alpha 128 over 100 gives 100 + 49 = 149.
    const __m128i outLo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, kLo), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(dLo, iaLo), 8));
    const __m128i outHi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, kHi), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(dHi, iaHi), 8));
    __m128i blended = _mm_packus_epi16(outLo, outHi);
    // Dividing by 256 would turn an opaque 255 into 254, so opaque pixels take the source as it
    // is, and clear ones keep the destination below.
    blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
    _mm_storeu_si128(to, blended);
  }
#endif
  for (; i < n; ++i) dst[i] = BlendPixel(dst[i], src[i]);
}

}  // namespace gelmo
