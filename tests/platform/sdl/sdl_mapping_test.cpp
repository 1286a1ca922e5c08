#include "platform/sdl/sdl_mapping.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace gelmo {
namespace {

TEST(GameViewport, KeepsAPortraitShapeCentredInAnyWindow) {
  struct Case {
    int w, h;
    PixelRect expected;
  };
  // clang-format off
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},      // 9:16 is inside the range: no bars
      {960, 960, {120, 0, 720, 960}},    // square: bars left and right, 3:4 kept
      {1920, 1080, {555, 0, 810, 1080}}, // landscape
      {720, 960, {0, 0, 720, 960}},      // exactly 3:4
      {450, 1050, {0, 0, 450, 1050}},    // 9:21, a common phone
      {540, 1320, {0, 0, 540, 1320}},    // exactly 9:22, the tallest shape kept whole
      {400, 1400, {0, 211, 400, 977}},   // taller than 9:22: bars above and below
      {201, 4000, {0, 1754, 201, 491}},
  };
  // clang-format on
  for (const auto& c : cases) {
    PixelRect r = GameViewport(c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x"
                             << r.h;
    double aspect = double(r.w) / double(r.h);
    EXPECT_GE(aspect, kMinScreenAspect - 0.01);
    EXPECT_LE(aspect, kMaxScreenAspect + 0.01);
  }
  EXPECT_EQ(GameViewport(0, 500), PixelRect{});
}

TEST(WindowToScreen, FlipsToABottomLeftOriginAndClampsTheBars) {
  PixelRect vp{120, 0, 720, 960};  // a square window with side bars
  struct Case {
    float wx, wy, sx, sy;
  };
  // clang-format off
  const Case cases[] = {
      {120, 0, 0, 960},      // top-left corner of the screen
      {840, 960, 720, 0},    // bottom-right
      {480, 480, 360, 480},  // centre
      {10, 300, 0, 660},     // in the left bar: clamped onto the left edge, height kept
      {950, 300, 720, 660},  // right bar
      {500, -40, 380, 960},  // above the window (a drag that left it)
      {500, 5000, 380, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    Vector2 p = WindowToScreen(vp, c.wx, c.wy);
    EXPECT_FLOAT_EQ(p.x, c.sx) << c.wx << "," << c.wy;
    EXPECT_FLOAT_EQ(p.y, c.sy) << c.wx << "," << c.wy;
  }
}

TEST(DecomposeLinearMap, ReadsRotationScaleAndTheCheapestFlip) {
  const float s = std::sqrt(0.5f);
  struct Case {
    const char* what;
    float a, b, c, d;
    float angle, sx, sy;
    bool flipX, flipY;
  };
  // clang-format off
  const Case cases[] = {
      {"identity", 1, 0, 0, 1, 0, 1, 1, false, false},
      {"scaled", 2, 0, 0, 0.5f, 0, 2, 0.5f, false, false},
      {"quarter turn", 0, 1, -1, 0, 90, 1, 1, false, false},
      {"45 degrees, scale 2", 2 * s, 2 * s, -2 * s, 2 * s, 45, 2, 2, false, false},
      {"half turn about z", -1, 0, 0, -1, 180, 1, 1, false, false},
      {"mirror in x (scale -1, 1)", -1, 0, 0, 1, 0, 1, 1, true, false},
      {"half turn about x (the gelmo)", 1, 0, 0, -1, 0, 1, 1, false, true},
      {"mirror in x, turned 30 degrees", -std::cos(0.5236f), -std::sin(0.5236f), -std::sin(0.5236f),
       std::cos(0.5236f), 30, 1, 1, true, false},
      {"mirror, 2.5 wide and 2.5 tall, flipped", -2.5f, 0, 0, -2.5f, 180, 2.5f, 2.5f, false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SpriteOrientation o = DecomposeLinearMap(c.a, c.b, c.c, c.d);
    EXPECT_NEAR(std::remainder(o.angleDegrees - c.angle, 360.0f), 0, 0.01)
        << c.what << ": " << o.angleDegrees;
    EXPECT_NEAR(o.scaleX, c.sx, 1e-4) << c.what;
    EXPECT_NEAR(o.scaleY, c.sy, 1e-4) << c.what;
    EXPECT_EQ(o.flipX, c.flipX) << c.what;
    EXPECT_EQ(o.flipY, c.flipY) << c.what;

    // Rebuilding the map from the parts gives the original back: R(angle) * S * F.
    double t = o.angleDegrees * M_PI / 180.0;
    double fx = o.flipX ? -1 : 1, fy = o.flipY ? -1 : 1;
    EXPECT_NEAR(std::cos(t) * o.scaleX * fx, c.a, 1e-4) << c.what;
    EXPECT_NEAR(std::sin(t) * o.scaleX * fx, c.b, 1e-4) << c.what;
    EXPECT_NEAR(-std::sin(t) * o.scaleY * fy, c.c, 1e-4) << c.what;
    EXPECT_NEAR(std::cos(t) * o.scaleY * fy, c.d, 1e-4) << c.what;
  }
}

TEST(PlaceSprite, PutsThePivotOnTheObjectWhateverTheFlip) {
  // 540x960 screen, orthographic size 5: 96 pixels per unit, camera at (0, 10).
  WorldView view = WorldView::For(540, 960, 0, 10, 5);
  EXPECT_FLOAT_EQ(view.pixelsPerUnit, 96);
  // A 100x50 picture at 100 px/unit (1 x 0.5 units) with its pivot at the bottom-left.
  SpriteOrientation plain = DecomposeLinearMap(1, 0, 0, 1);
  SpritePlacement p = PlaceSprite(view, 1, 10, plain, 100, 50, 100, {0, 0});
  EXPECT_TRUE(p.plain);
  EXPECT_FLOAT_EQ(p.w, 96);
  EXPECT_FLOAT_EQ(p.h, 48);
  EXPECT_FLOAT_EQ(p.x, 270 + 96);  // the pivot (left edge) at the object
  EXPECT_FLOAT_EQ(p.y, 480 - 48);  // the picture rises above the object

  // Mirrored in x: the picture extends to the left of the object, still bottom-aligned.
  SpritePlacement m = PlaceSprite(view, 1, 10, DecomposeLinearMap(-1, 0, 0, 1), 100, 50, 100, {0, 0});
  EXPECT_FALSE(m.plain);
  EXPECT_TRUE(m.flipX);
  EXPECT_DOUBLE_EQ(m.angle, 0);
  EXPECT_FLOAT_EQ(m.x, 366 - 96);
  EXPECT_FLOAT_EQ(m.x + m.centerX, 366);
  EXPECT_FLOAT_EQ(m.y, 480 - 48);

  // Upside down (half turn about x): the picture hangs below the object.
  SpritePlacement u = PlaceSprite(view, 1, 10, DecomposeLinearMap(1, 0, 0, -1), 100, 50, 100, {0, 0});
  EXPECT_TRUE(u.flipY);
  EXPECT_FLOAT_EQ(u.y, 480);
  EXPECT_FLOAT_EQ(u.y + u.centerY, 480);

  // A quarter turn counter-clockwise in the world is a quarter turn anticlockwise on
  // screen, which SDL counts as -90.
  SpritePlacement r = PlaceSprite(view, 0, 10, DecomposeLinearMap(0, 1, -1, 0), 100, 50, 100, {0.5f, 0.5f});
  EXPECT_DOUBLE_EQ(r.angle, -90);
  EXPECT_FLOAT_EQ(r.x + r.centerX, 270);
  EXPECT_FLOAT_EQ(r.y + r.centerY, 480);
}

}  // namespace
}  // namespace gelmo
