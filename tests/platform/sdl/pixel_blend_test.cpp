// Blending rows of pixels as SDL's software renderer does: against SDL's own blit of the same
// pixels, for clear, opaque and translucent pixels, in rows of every length the wide steps and
// the tail between them make.
#include "platform/sdl/pixel_blend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace gelmo {
namespace {

int ChannelGap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int shift = 0; shift < 24; shift += 8)
    gap = std::max(gap, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return gap;
}

TEST(PixelBlend, RowsComeOutAsSdlBlendsThem) {
  std::mt19937 random(7);
  for (int n : {1, 3, 4, 5, 8, 13, 64, 257}) {
    std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // A third clear, a third opaque, a third in between (runs of each, and mixes).
      const uint32_t kind = (random() >> 4) % 3;
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 1 + random() % 254;
      src[size_t(i)] = alpha << 24 | (random() & 0xffffff);
      dst[size_t(i)] = 0xff000000u | (random() & 0xffffff);
    }
    if (n >= 8) std::fill(src.begin(), src.begin() + 4, 0u);  // four clear in a row
    std::vector<uint32_t> ours = dst, sdl = dst, onePixel = dst;
    BlendRow(ours.data(), src.data(), n);
    for (int i = 0; i < n; ++i) onePixel[size_t(i)] = BlendPixel(dst[size_t(i)], src[size_t(i)]);
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(src.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(sdl.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(from && to) << SDL_GetError();
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(from, nullptr, to, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    for (int i = 0; i < n; ++i) {
      const uint32_t a = src[size_t(i)] >> 24;
      EXPECT_EQ(ours[size_t(i)] & 0xffffff, onePixel[size_t(i)] & 0xffffff) << "n " << n << " pixel " << i;
      // The sums of SDL's blit on x86; its plain C blit (on arm64) takes one product where these
      // take two, and the two round apart by up to two steps.
      EXPECT_LE(ChannelGap(ours[size_t(i)], sdl[size_t(i)]), a == 0 || a == 255 ? 0 : 2)
          << "n " << n << " pixel " << i << " alpha " << a;
    }
  }
}

// A blended fill (a panel's dimming, the tutorial's veil) as SDL's software renderer fills it,
// exactly: rows of every length the wide steps and the tail make, every alpha.
TEST(PixelBlend, FilledRowsComeOutAsSdlFillsThem) {
  std::mt19937 random(11);
  for (int n : {1, 3, 4, 5, 8, 13, 64, 257}) {
    for (uint32_t alpha = 0; alpha < 256; alpha += 5) {
      const uint32_t tint = alpha << 24 | (random() & 0xffffff);
      std::vector<uint32_t> dst(static_cast<size_t>(n));
      for (uint32_t& p : dst) p = random() & 0xffffff;
      std::vector<uint32_t> ours = dst, sdl = dst;
      BlendFillRow(ours.data(), n, tint);
      SDL_Surface* to =
          SDL_CreateRGBSurfaceWithFormatFrom(sdl.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_RGB888);
      SDL_Renderer* r = to ? SDL_CreateSoftwareRenderer(to) : nullptr;
      ASSERT_TRUE(r) << SDL_GetError();
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, uint8_t(tint), uint8_t(tint >> 8), uint8_t(tint >> 16), uint8_t(alpha));
      SDL_FRect all{0, 0, float(n), 1};
      SDL_RenderFillRectF(r, &all);
      SDL_RenderPresent(r);
      SDL_DestroyRenderer(r);
      SDL_FreeSurface(to);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(ours[size_t(i)], sdl[size_t(i)]) << "n " << n << " pixel " << i << " alpha " << alpha;
        ASSERT_EQ(BlendFillPixel(dst[size_t(i)], tint), sdl[size_t(i)]);
      }
    }
  }
}

}  // namespace
}  // namespace gelmo
