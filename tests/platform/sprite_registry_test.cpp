// The registry keeps pictures trimmed of their clear borders when asked, and gives every pixel
// back exactly: clear pixels that carry a colour stay, holes inside a row stay, a clear row
// and a picture with no clear pixel at all come back whole.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sprite.hpp"

namespace gelmo {
namespace {

struct TrimCase {
  const char* name;
  Image image;
  bool opaque;
  bool smaller;  // trimmed to fewer pixels than the picture has
};

Image Blob() {
  Image im(12, 6, 0);
  for (int y = 1; y < 5; ++y)
    for (int x = 3; x < 9; ++x) im.at(x, y) = PackRGBA(200, 40, 10);
  im.at(5, 2) = 0;                         // a hole inside a row
  im.at(2, 3) = PackRGBA(200, 40, 10, 0);  // clear, but its colour shows when scaled
  return im;
}

TEST(SpriteRegistry, TrimmedPicturesComeBackExactly) {
  // clang-format off
  const TrimCase cases[] = {
      {"blob", Blob(), false, true},
      {"solid", Image(5, 4, PackRGBA(1, 2, 3)), true, false},
      {"clear", Image(4, 3, 0), false, true},
  };
  // clang-format on
  Sprites::SetTrimPixels(true);
  for (const TrimCase& c : cases) {
    SpriteInfo info;
    info.name = std::string("test/trim_") + c.name;
    info.image = c.image;
    SpriteId id = Sprites::Add(info);
    const SpriteInfo* kept = Sprites::Get(id);
    ASSERT_NE(kept, nullptr) << c.name;
    EXPECT_TRUE(Sprites::HasPixels(*kept)) << c.name;
    EXPECT_TRUE(kept->image.pixels.empty()) << c.name << ": held trimmed only";
    EXPECT_EQ(kept->opaque, c.opaque) << c.name;
    EXPECT_EQ(kept->trimmed.pixels.size() < c.image.pixels.size(), c.smaller) << c.name;
    std::vector<uint32_t> back(c.image.pixels.size(), 0xdeadbeefu);
    Sprites::ReadPixels(*kept, back.data());
    EXPECT_EQ(back, c.image.pixels) << c.name;
  }
  Sprites::SetTrimPixels(false);
  SpriteInfo whole;
  whole.name = "test/trim_off";
  whole.image = Blob();
  const SpriteInfo* kept = Sprites::Get(Sprites::Add(whole));
  EXPECT_EQ(kept->image.pixels, Blob().pixels);
  EXPECT_TRUE(kept->trimmed.rows.empty());
}

}  // namespace
}  // namespace gelmo
