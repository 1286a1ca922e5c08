// The page's present converts the window's XRGB8888 pixels to the canvas's RGBA bytes, opaque,
// only inside the rectangles it is given, cut to the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/web/canvas_pixels.hpp"

namespace {

using gelmo::web::CanvasRect;

TEST(WebCanvasPixels, EachPixelBecomesOpaqueRgbaBytes) {
  // B, G, R, X in memory; whatever X holds (SDL's blits leave it as they like), A is opaque.
  for (uint32_t xrgb : {0x00112233u, 0xff112233u, 0x7f000000u, 0x00ffffffu, 0x80a1b2c3u}) {
    const uint32_t rgba = gelmo::web::CanvasPixel(xrgb);
    uint8_t bytes[4];
    std::memcpy(bytes, &rgba, 4);
    EXPECT_EQ(bytes[0], uint8_t(xrgb >> 16)) << std::hex << xrgb;  // R
    EXPECT_EQ(bytes[1], uint8_t(xrgb >> 8)) << std::hex << xrgb;   // G
    EXPECT_EQ(bytes[2], uint8_t(xrgb)) << std::hex << xrgb;        // B
    EXPECT_EQ(bytes[3], 0xff) << std::hex << xrgb;                 // A
  }
}

TEST(WebCanvasPixels, RectsAreCutToThePicture) {
  struct Case {
    CanvasRect r, want;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 0, 10, 8}, {0, 0, 10, 8}},     // the whole picture
      {{-3, -2, 6, 5}, {0, 0, 3, 3}},     // over the top left corner
      {{7, 6, 9, 9}, {7, 6, 3, 2}},       // over the bottom right corner
      {{10, 0, 4, 4}, {10, 0, 0, 0}},     // beside it
      {{2, 2, 0, 3}, {2, 2, 0, 0}},       // empty
      {{2, 2, -4, 3}, {2, 2, 0, 0}},      // negative
  };
  // clang-format on
  for (const Case& c : cases) {
    const CanvasRect got = gelmo::web::ClipToCanvas(c.r, 10, 8);
    EXPECT_EQ(got.w * got.h == 0, c.want.w * c.want.h == 0)
        << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
    if (c.want.w * c.want.h == 0) continue;
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

TEST(WebCanvasPixels, OnlyTheRectIsConvertedOddWidthsToo) {
  // A surface with a wider pitch than the picture, as SDL's may have; rects of odd and even
  // widths at odd and even columns (pixels go two at a time, the last one alone).
  constexpr int kW = 9, kH = 5;
  constexpr size_t kPitch = 12;
  std::vector<uint32_t> from(kPitch * kH);
  for (size_t i = 0; i < from.size(); ++i) from[i] = uint32_t(0x00010203u * (i + 1));
  for (const CanvasRect r :
       {CanvasRect{0, 0, kW, kH}, CanvasRect{1, 1, 3, 2}, CanvasRect{2, 0, 4, 5}, CanvasRect{8, 4, 1, 1}}) {
    std::vector<uint32_t> to(size_t(kW) * kH, 0x12345678u);
    gelmo::web::ToCanvasPixels(from.data(), kPitch, to.data(), kW, r);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        const uint32_t want =
            inside ? gelmo::web::CanvasPixel(from[size_t(y) * kPitch + size_t(x)]) : 0x12345678u;
        ASSERT_EQ(to[size_t(y) * kW + size_t(x)], want)
            << "rect " << r.x << "," << r.y << " " << r.w << "x" << r.h << " at " << x << "," << y;
      }
  }
}

}  // namespace
