// Pictures written through SDL_image come back pixel for pixel, alpha included, and a picture
// that cannot be written says why.
#include "platform/sdl/sdl_png.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gelmo {
namespace {

// Saves a generated picture, loads it back with SDL_image and compares each pixel as a packed
// 32-bit value, so a swapped channel or lost alpha counts as a mismatch.
TEST(SavePng, APictureComesBackPixelForPixel) {
  Image im(37, 23);
  uint32_t r = 12345;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      r = r * 1103515245u + 12345u;
      // Columns 0 to 11 are one flat opaque colour, the rest noise with varying alpha. The casts
      // lose nothing from x * 5 and y * 9, which peak at 180 and 198.
      im.at(x, y) = x < 12 ? PackRGBA(10, 200, 30, 255)
                           : PackRGBA(uint8_t(r >> 24), uint8_t(x * 5), uint8_t(y * 9), uint8_t(r >> 16));
    }
  const std::string path = (std::filesystem::temp_directory_path() / "gelmo_save_png_test.png").string();
  std::string error;
  ASSERT_TRUE(SavePng(im, path, &error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks its own surface format, so the pixels are brought to one 32-bit layout that
  // can be compared directly with the image's values.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, im.width);
  ASSERT_EQ(rgba->h, im.height);
  int wrong = 0;
  // Pitch is in bytes and may include row padding, hence pitch / 4 rather than the width. Counting
  // mismatches gives one failure instead of up to 851.
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      wrong += static_cast<const uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x] != im.at(x, y);
  EXPECT_EQ(wrong, 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
}

TEST(SavePng, AnEmptyPictureOrAnUnwritablePathFailsWithAReason) {
  std::string error;
  EXPECT_FALSE(SavePng(Image(), ::testing::TempDir() + "/gelmo_empty.png", &error));
  EXPECT_NE(error.find("no picture"), std::string::npos) << error;
  // Emptied so that the next check cannot pass on text left from the first failure.
  error.clear();
  EXPECT_FALSE(SavePng(Image(4, 4, PackRGBA(1, 2, 3)), "/nonexistent-dir/x/y.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x/y.png"), std::string::npos) << error;
  EXPECT_FALSE(SavePng(Image(4, 4), "/nonexistent-dir/x/y.png", nullptr));  // no message asked for
}

}  // namespace
}  // namespace gelmo
