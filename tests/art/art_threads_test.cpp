// The art is drawn on several threads; what comes out must not depend on that.
#include <gtest/gtest.h>

#include "art/art.hpp"

namespace gelmo::testing {
namespace {

// A run that keeps no pixels draws on one thread: the threaded runs must match it id for id.
TEST(ArtThreads, IdsAndPicturesComeOutAsFromOneThreadAndAPixelFreeRunKeepsTheSizes) {
  Sprites::Clear();
  Sprites::SetKeepPixels(false);
  RegisterArt();
  Sprites::SetKeepPixels(true);
  std::vector<std::string> names;
  for (SpriteId id = 1; id <= Sprites::Count(); ++id) names.push_back(Sprites::Get(id)->name);
  Sprites::Clear();
  RegisterArt();
  ASSERT_EQ(Sprites::Count(), names.size());
  std::vector<Image> pictures;
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(Sprites::Find(names[i]), SpriteId(i + 1)) << names[i];
    pictures.push_back(Sprites::Get(SpriteId(i + 1))->image);
  }
  // Drawn again: the same pictures, pixel for pixel.
  Sprites::Clear();
  RegisterArt();
  for (size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(Sprites::Get(SpriteId(i + 1))->image.pixels, pictures[i].pixels) << names[i];
  // A run that never draws keeps each picture's size and no pixels.
  Sprites::Clear();
  Sprites::SetKeepPixels(false);
  RegisterArt();
  Sprites::SetKeepPixels(true);
  for (size_t i = 0; i < names.size(); ++i) {
    const SpriteInfo* s = Sprites::Get(Sprites::Find(names[i]));
    ASSERT_NE(s, nullptr) << names[i];
    EXPECT_EQ(s->image.width, pictures[i].width) << names[i];
    EXPECT_EQ(s->image.height, pictures[i].height) << names[i];
    EXPECT_TRUE(s->image.pixels.empty()) << names[i];
  }
  Sprites::Clear();
}

}  // namespace
}  // namespace gelmo::testing
