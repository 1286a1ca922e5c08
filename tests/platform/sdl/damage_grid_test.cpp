// The grid of changed tiles: the rectangles it hands out cover every marked tile, never
// overlap (a part drawn twice would blend twice), stay on the screen, and stay few.
#include "platform/sdl/damage_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gelmo {
namespace {

// Which pixels the rects cover, counted: every pixel at most once.
std::vector<int> Coverage(const std::vector<PixelRect>& rects, int w, int h) {
  std::vector<int> n(size_t(w) * size_t(h), 0);
  for (const PixelRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h) ++n[size_t(y) * size_t(w) + size_t(x)];
  return n;
}

TEST(DamageGrid, RectsCoverTheMarksOnceAndStayOnTheScreen) {
  struct Mark {
    int x0, y0, x1, y1;
  };
  struct Case {
    const char* what;
    std::vector<Mark> marks;
    size_t rects;  // how many rects it takes
  };
  constexpr int W = 200, H = 150;  // not whole tiles: the last column and row are cut
  const int T = DamageGrid::kTile;
  const std::vector<Case> cases = {
      {"nothing", {}, 0},
      {"off the screen", {{-50, -50, -1, -1}, {W, 0, W + 40, H}}, 0},
      {"one pixel", {{40, 40, 41, 41}}, 1},
      {"a column joins down", {{0, 0, 10, H}}, 1},
      {"a row joins across", {{0, 70, W, 75}}, 1},
      {"over the edges", {{-20, -20, W + 20, H + 20}}, 1},
      {"two apart in a row", {{0, 0, 10, 10}, {3 * T, 0, 3 * T + 5, 10}}, 2},
      {"an L", {{0, 0, T, 3 * T}, {0, 2 * T, 4 * T, 3 * T}}, 2},
  };
  for (const Case& c : cases) {
    DamageGrid g;
    g.Reset(W, H);
    for (const Mark& m : c.marks) g.Mark(m.x0, m.y0, m.x1, m.y1);
    const std::vector<PixelRect> rects = g.Rects();
    EXPECT_EQ(rects.size(), c.rects) << c.what;
    EXPECT_EQ(g.Empty(), c.rects == 0) << c.what;
    for (const PixelRect& r : rects) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= W && r.y + r.h <= H) << c.what;
    }
    const std::vector<int> n = Coverage(rects, W, H);
    for (const Mark& m : c.marks)
      for (int y = std::max(m.y0, 0); y < std::min(m.y1, H); ++y)
        for (int x = std::max(m.x0, 0); x < std::min(m.x1, W); ++x)
          ASSERT_GE(n[size_t(y) * W + size_t(x)], 1) << c.what;
    for (int v : n) ASSERT_LE(v, 1) << c.what;
  }
}

TEST(DamageGrid, ManyScatteredMarksAreJoinedIntoFewRects) {
  DamageGrid g;
  g.Reset(1080, 1920);
  // A checkerboard of marked tiles: hundreds of runs.
  const int T = DamageGrid::kTile;
  for (int y = 0; y < 1920; y += T)
    for (int x = (y / T % 2) * T; x < 1080; x += 2 * T) g.Mark(x, y, x + 1, y + 1);
  EXPECT_NEAR(g.MarkedShare(), 0.5, 0.02);
  const std::vector<PixelRect> rects = g.Rects();
  EXPECT_LE(rects.size(), size_t((1920 + T - 1) / T));
  const std::vector<int> n = Coverage(rects, 1080, 1920);
  for (int v : n) ASSERT_LE(v, 1);
  for (int y = 0; y < 1920; y += T)
    for (int x = (y / T % 2) * T; x < 1080; x += 2 * T) ASSERT_EQ(n[size_t(y) * 1080 + size_t(x)], 1);
  // Walls changing down both edges, and clouds between them in many runs: past the most rects,
  // runs close together are joined, but not the walls across the screen.
  g.Reset(1440, 2560);
  g.Mark(0, 0, 80, 2560);
  g.Mark(1360, 0, 1440, 2560);
  for (int y = 0; y < 2560; y += 2 * T)
    for (int x = 300; x < 1100; x += 3 * T) g.Mark(x, y, x + T, y + T);
  const std::vector<PixelRect>& joined = g.Rects();
  EXPECT_LE(joined.size(), DamageGrid::kMostRects);
  int64_t area = 0;
  for (const PixelRect& r : joined) area += int64_t(r.w) * r.h;
  EXPECT_LT(double(area) / (1440.0 * 2560.0), 0.5);
  for (int v : Coverage(joined, 1440, 2560)) ASSERT_LE(v, 1);
  // A fresh start forgets the marks.
  g.Reset(1080, 1920);
  EXPECT_TRUE(g.Empty());
  EXPECT_TRUE(g.Rects().empty());
  g.MarkAll();
  EXPECT_EQ(g.MarkedShare(), 1.0);
  ASSERT_EQ(g.Rects().size(), 1u);
  EXPECT_EQ(g.Rects()[0], (PixelRect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace gelmo
