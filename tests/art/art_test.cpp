/*
 * Checks the registered pictures as raw pixels: their sizes and scale, opacity, vertical tiling,
 * outlines, and how far skins and frames differ. The suite draws the art once into the static
 * Sprites registry, and the fixture's tests then read from it. Most of them build a sprite's name
 * with a name helper, fetch the picture through Get and hold its channel bytes against a
 * threshold. The last group needs no pictures and pins down the spelling of the names and two skin
 * numbers.
 */
#include "art/art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "data/scene_data.hpp"

namespace gelmo::testing {
namespace {

class ArtTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Sprites is shared by the whole process, so
  // leftovers from another suite have to go first, or the count check against the catalogue would
  // see them.
  static void SetUpTestSuite() {
    Sprites::Clear();
    RegisterArt();
  }
  // A missing name records a failure but still returns a reference, to a static empty sprite that
  // outlives the call, so one bad name doesn't crash the test that asked.
  static const SpriteInfo& Get(const std::string& name) {
    const SpriteInfo* s = Sprites::Get(Sprites::Find(name));
    if (!s) {
      ADD_FAILURE() << "missing sprite " << name;
      static SpriteInfo empty;
      return empty;
    }
    return *s;
  }
  // Alpha is the top byte of a packed pixel: 0xFF000000 >> 24 gives 255. The colour channels sit
  // at bits 0, 8 and 16.
  static int Alpha(uint32_t p) { return int(p >> 24); }
  // Counts the positions where the packed pixels are not identical, even by one step in one
  // channel. The loop runs over a's pixels, so b must have at least as many.
  static int Differing(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }
  // Mean absolute RGBA difference between two rows of an image.
  static double RowDiff(const Image& im, int y0, int y1) {
    // The result runs from 0 for equal rows to 255. In a row 50 pixels wide, one channel of one
    // pixel off by 40 gives 40 / (50 * 4) = 0.2.
    double sum = 0;
    for (int x = 0; x < im.width; ++x)
      for (int s = 0; s < 32; s += 8)
        sum += std::abs(int((im.at(x, y0) >> s) & 255) - int((im.at(x, y1) >> s) & 255));
    return sum / (im.width * 4.0);
  }
};

TEST_F(ArtTest, EveryCatalogueNameIsRegisteredOnceWithAConsistentPicture) {
  std::set<std::string> seen;
  for (const std::string& name : ArtSpriteNames()) {
    EXPECT_TRUE(seen.insert(name).second) << "listed twice: " << name;
    const SpriteInfo& s = Get(name);
    // The size checks are ASSERTs because the pixel count and the blank check below mean nothing
    // for an empty picture.
    ASSERT_GT(s.image.width, 0) << name;
    ASSERT_GT(s.image.height, 0) << name;
    ASSERT_EQ(s.image.pixels.size(), size_t(s.image.width) * s.image.height) << name;
    int visible = 0;
    for (uint32_t p : s.image.pixels) visible += Alpha(p) > 0;
    EXPECT_GT(visible, 20) << name << " is (nearly) blank";
  }
  // Each listed name was found and none came twice, so equal totals leave no room for a registered
  // sprite outside the list.
  EXPECT_EQ(Sprites::Count(), seen.size()) << "registered sprites that the catalogue does not list";
}

TEST_F(ArtTest, SizesAndPixelsPerUnitAreAsDocumented) {
  struct Case {
    std::string name;
    int w, h;
    float ppu;
  };
  // clang-format off
  const Case cases[] = {
      {GelmoSpriteName(0, GelmoFamily::Idle, 0), 144, 128, 250},
      {GelmoSpriteName(12, GelmoFamily::Attack, 3), 144, 128, 250},
      {WallSpriteName(0, true), 50, 1024, 100},
      {WallSpriteName(2, false), 50, 1024, 100},
      {BackgroundSpriteName(1), 300, 525, 50},
      {LayerSpriteName(2, 1), 300, 512, 50},
      {kSpikeSprite, 60, 56, 100},
      {MovingSpikeSpriteName(true, 3), 128, 64, 100},
      {kBulletSprite, 40, 64, 100},
      {BulletSplitSpriteName(4), 80, 80, 100},
      {PowerSpriteName(0), 80, 80, 100},
      {BossSpriteName(BossKind::Owl, BossAnim::Attack, 2), 240, 240, 100},
      {BossSpriteName(BossKind::Squirrel, BossAnim::Jump, 0), 240, 240, 200},
      {BossSpriteName(BossKind::Pigeon, BossAnim::Defence, 1), 240, 220, 100},
      {ArrowSpriteName(3), 160, 160, 1},
      {kUiPause, 140, 140, 1},
      {LifeSpriteName(4), 320, 80, 1},
      {kUiPanel, 800, 960, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    const SpriteInfo& s = Get(c.name);
    EXPECT_EQ(s.image.width, c.w) << c.name;
    EXPECT_EQ(s.image.height, c.h) << c.name;
    // An exact float comparison works here because the expected scales are small whole numbers,
    // which a float holds exactly.
    EXPECT_EQ(s.pixelsPerUnit, c.ppu) << c.name;
  }
  // The world sizes the scenes rely on.
  Vector2 wall = Sprites::WorldSize(Sprites::Find(WallSpriteName(1, true)));
  // World size is pixels over pixels per unit: 50 / 100 = 0.5 across and 1024 / 100 = 10.24 up.
  EXPECT_FLOAT_EQ(wall.x, 0.5f);
  EXPECT_FLOAT_EQ(wall.y, 10.24f);
  Vector2 bg = Sprites::WorldSize(Sprites::Find(BackgroundSpriteName(0)));
  // At 300 by 525 pixels and 50 per unit the picture covers 6 by 10.5 units, a little more than
  // this minimum.
  EXPECT_GE(bg.x, 5.625f);
  EXPECT_GE(bg.y, 10.0f);
}

// The scene shows the background at the size its data gives, which stretches the picture more up
// than across: the autumn sun must still look round on the screen, not like an upright egg.
TEST_F(ArtTest, TheAutumnSunLooksRoundAsTheSceneStretchesTheSky) {
  std::string error;
  auto data = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &error);
  ASSERT_TRUE(data) << error;
  const Vector2 shown = data->layers.background.size;
  const Image& im = Get(BackgroundSpriteName(1)).image;
  // The sun is the part of the sky bluer than the sky at the picture's left edge, above the trees.
  int left = im.width, right = -1, top = im.height, bottom = -1;
  // Only the upper two thirds are searched, rows 0 to 349 of 525, because the trees lower down
  // would spoil the box around the sun.
  for (int y = 0; y < im.height * 2 / 3; ++y) {
    // The reference is taken anew on each row, so a sky that changes colour from top to bottom is
    // not mistaken for the sun.
    const int sky = int((im.at(2, y) >> 16) & 255);
    for (int x = 0; x < im.width; ++x) {
      if (int((im.at(x, y) >> 16) & 255) - sky < 25) continue;
      // Grows a box around the matching pixels. It starts inside out (left at the width, right at
      // -1), so if nothing matches, the ASSERTs below fail instead of measuring nonsense.
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(right, left);
  ASSERT_GT(bottom, top);
  // Both edges belong to the sun, hence the + 1: columns 100 to 159 are 60 pixels. Scaling by
  // shown size over picture size turns that into units on the screen.
  const double wide = double(right - left + 1) * shown.x / im.width;
  const double tall = double(bottom - top + 1) * shown.y / im.height;
  EXPECT_NEAR(tall / wide, 1.0, 0.05) << "shown " << wide << " units wide and " << tall << " tall";
}

TEST_F(ArtTest, CutOutSpritesHaveCleanTransparentCornersAndTilesAreOpaque) {
  for (const std::string& name : ArtSpriteNames()) {
    const Image& im = Get(name).image;
    // The menu's two boards are opaque on purpose: the renderer copies them instead of blending.
    bool tile = name.rfind("wall/", 0) == 0 || name.rfind("background/", 0) == 0 || name == kUiBoard ||
                name == kUiSidePanel;
    if (tile) {
      for (uint32_t p : im.pixels) ASSERT_EQ(Alpha(p), 255) << name << " has a hole";
      continue;
    }
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    if (name.rfind("hazard/", 0) == 0 || name.rfind("layer/", 0) == 0) continue;  // may touch their edges
    // A corner must be 0 in all four bytes; alpha 0 with some colour left under it fails too.
    for (auto [x, y] :
         {std::pair{0, 0}, {im.width - 1, 0}, {0, im.height - 1}, {im.width - 1, im.height - 1}})
      EXPECT_EQ(im.at(x, y), 0u) << name << " corner " << x << "," << y;
  }
}

TEST_F(ArtTest, EverySkinLooksDifferentFromEveryOther) {
  // Starting b after a visits each pair once and never compares a skin with itself.
  for (int a = 0; a < kSkinCount; ++a)
    for (int b = a + 1; b < kSkinCount; ++b) {
      const Image& ia = Get(GelmoSpriteName(a, GelmoFamily::Idle, 0)).image;
      const Image& ib = Get(GelmoSpriteName(b, GelmoFamily::Idle, 0)).image;
      // An idle frame has 144 * 128 = 18432 pixels, so two skins must differ in more than 1843 of
      // them; a few recoloured details are not enough.
      EXPECT_GT(Differing(ia, ib), int(ia.pixels.size() / 10)) << "skins " << a << " and " << b;
    }
}

TEST_F(ArtTest, AnimationFramesDifferFromTheirNeighbours) {
  for (int skin = 0; skin < kSkinCount; ++skin)
    for (int f = 0; f < kGelmoFamilyCount; ++f)
      for (int k = 1; k < kGelmoFrames; ++k)
        EXPECT_GT(Differing(Get(GelmoSpriteName(skin, GelmoFamily(f), k - 1)).image,
                            Get(GelmoSpriteName(skin, GelmoFamily(f), k)).image),
                  50)
            << GelmoSpriteName(skin, GelmoFamily(f), k);
  // Every boss is paired with every animation, even those it lacks: a frame count of 0 or 1 just
  // skips the inner loop.
  for (BossKind kind : {BossKind::Owl, BossKind::Squirrel, BossKind::Pigeon})
    for (BossAnim anim : {BossAnim::Idle, BossAnim::Attack, BossAnim::Jump, BossAnim::Defence})
      for (int k = 1; k < BossFrameCount(kind, anim); ++k)
        EXPECT_GT(
            Differing(Get(BossSpriteName(kind, anim, k - 1)).image, Get(BossSpriteName(kind, anim, k)).image),
            50)
            << BossSpriteName(kind, anim, k);
  EXPECT_EQ(BossFrameCount(BossKind::Owl, BossAnim::Defence), 0);
  EXPECT_GE(BossFrameCount(BossKind::Pigeon, BossAnim::Attack), 3);
}

TEST_F(ArtTest, GelmoFramesAreStoredUprightLikeEveryOtherPicture) {
  // The body sits low in the upright picture: its weight is in the lower half.
  const Image& im = Get(GelmoSpriteName(3, GelmoFamily::Idle, 0)).image;
  // Finds the mean row weighted by alpha, so transparent pixels count for nothing. Row 0 is the
  // top, so a larger mean means a lower body.
  double sum = 0, weight = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      sum += y * Alpha(im.at(x, y));
      weight += Alpha(im.at(x, y));
    }
  // The limit is 128 * 0.45 = 57.6. A mean row of 75 passes; the same picture upside down would
  // have 127 - 75 = 52 and fail.
  EXPECT_GT(sum / weight, im.height * 0.45);
  // A boss is not flipped: its weight stays near the middle or below.
  const Image& owl = Get(BossSpriteName(BossKind::Owl, BossAnim::Idle, 0)).image;
  sum = weight = 0;
  for (int y = 0; y < owl.height; ++y)
    for (int x = 0; x < owl.width; ++x) {
      sum += y * Alpha(owl.at(x, y));
      weight += Alpha(owl.at(x, y));
    }
  EXPECT_GT(sum / weight, owl.height * 0.45);

  Image sheet = ComposeArtSheet();
  // Without the size checks an empty sheet would pass the opacity loop, which would have nothing
  // to look at.
  EXPECT_GT(sheet.width, 0);
  EXPECT_GT(sheet.height, 0);
  for (uint32_t p : sheet.pixels) ASSERT_EQ(Alpha(p), 255);
}

TEST_F(ArtTest, WallsAndLayersTileVerticallyWithoutASeam) {
  std::vector<std::string> names;
  for (int s = 0; s < kSettingCount; ++s)
    for (const std::string& n :
         {WallSpriteName(s, true), WallSpriteName(s, false), LayerSpriteName(s, 0), LayerSpriteName(s, 1)})
      names.push_back(n);
  for (const std::string& n : names) {
    const Image& im = Get(n).image;
    double worst = 0;
    // Takes the largest jump between neighbouring rows inside the picture as the yardstick. The
    // step from the last row back to row 0 may equal it but not exceed it, and 1e-9 absorbs
    // rounding.
    for (int y = 1; y < im.height; ++y) worst = std::max(worst, RowDiff(im, y - 1, y));
    EXPECT_LE(RowDiff(im, im.height - 1, 0), worst + 1e-9)
        << n << ": the wrap is a worse jump than any inside";
  }
}

// What drifts behind the shaft must never look like a hazard: no dark outline anywhere, and
// see-through everywhere (the hazards and pickups are opaque and outlined).
TEST_F(ArtTest, DriftingLayersHaveNoOutlineAndAreSeeThrough) {
  for (int s = 0; s < kSettingCount; ++s)
    for (int layer = 0; layer < 2; ++layer) {
      const std::string n = LayerSpriteName(s, layer);
      const Image& im = Get(n).image;
      int dark = 0, opaque = 0, drawn = 0;
      for (uint32_t p : im.pixels) {
        // Almost invisible pixels are left out, so the faint rim of a soft shape counts neither as
        // drawn nor as dark.
        if (Alpha(p) < 8) continue;
        ++drawn;
        // Judging by the strongest channel spares saturated colours: (200, 20, 20) is not dark,
        // while (60, 50, 40) is.
        int brightest = std::max({int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255)});
        dark += brightest < 110;
        opaque += Alpha(p) > 160;
      }
      // A blank layer would have no dark or solid pixels either, so something must have been drawn
      // for the next two checks to mean anything.
      EXPECT_GT(drawn, 0) << n;
      EXPECT_EQ(dark, 0) << n << ": an outline's dark pixels";
      EXPECT_EQ(opaque, 0) << n << ": pixels as solid as a hazard's";
    }
}

TEST_F(ArtTest, TheShaftFaceOfEachWallIsItsOutlinedInnerEdge) {
  // Gives a column's average of the three colour channels added together without weights, from 0
  // for black to 765 for white.
  auto luminance = [](const Image& im, int x) {
    double sum = 0;
    for (int y = 0; y < im.height; ++y) {
      uint32_t p = im.at(x, y);
      sum += (p & 255) + ((p >> 8) & 255) + ((p >> 16) & 255);
    }
    return sum / im.height;
  };
  for (int s = 0; s < kSettingCount; ++s) {
    const Image& left = Get(WallSpriteName(s, true)).image;
    const Image& right = Get(WallSpriteName(s, false)).image;
    // The shaft lies to the right of the left wall, so its inner edge is the last column; for the
    // right wall it is column 0. If the outer column averages 400, the inner one must stay below
    // 240.
    EXPECT_LT(luminance(left, left.width - 1), luminance(left, 0) * 0.6) << "setting " << s;
    EXPECT_LT(luminance(right, 0), luminance(right, right.width - 1) * 0.6) << "setting " << s;
  }
}

// A plain TEST, since the helpers only build strings and need no registered art.
TEST(ArtNames, HelpersSpellTheDocumentedNames) {
  EXPECT_EQ(GelmoSpriteName(7, GelmoFamily::Cross, 2), "gelmo/7/cross/2");
  EXPECT_EQ(WallSpriteName(1, true), "wall/1/left");
  EXPECT_EQ(LayerSpriteName(2, 0), "layer/2/0");
  EXPECT_EQ(MovingSpikeSpriteName(true, 1), "hazard/moving_spike_city/1");
  EXPECT_EQ(BossSpriteName(BossKind::Pigeon, BossAnim::Defence, 0), "boss/pigeon/defence/0");
  EXPECT_EQ(ArrowSpriteName(0), "arrow/right_up");
  EXPECT_EQ(ArrowSpriteName(1), "arrow/right_down");
  EXPECT_EQ(ArrowSpriteName(2), "arrow/left_up");
  EXPECT_EQ(ArrowSpriteName(3), "arrow/left_down");
  // Sprite names carry the skin as a number, so renumbering the enum would make a skin show
  // another one's pictures.
  EXPECT_EQ(int(Skin::Squirrel), 11);
  EXPECT_EQ(int(Skin::Sushi), 12);
}

}  // namespace
}  // namespace gelmo::testing
