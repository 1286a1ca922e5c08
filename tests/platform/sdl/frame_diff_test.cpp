// What differs between two frames' planned draws, and when drawing the changes in parts pays,
// on plain lists of draws (no renderer): an unchanged frame marks nothing, a draw that moved,
// came or went marks where it was and where it is, a banded picture marks its bands alone,
// and parts that would have SDL turn one picture many times over lose to the whole frame.
#include "platform/sdl/frame_diff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace gelmo {
namespace {

constexpr int kW = 320, kH = 640;

PlannedDraw Tile(uint64_t key, int x, int y, int w, int h) {
  PlannedDraw d;
  d.kind = PlannedDraw::Kind::Tile;
  d.key = key;
  d.x = x, d.y = y, d.w = w, d.h = h;
  d.bounds = {x, y, w, h};
  return d;
}

PlannedDraw Turned(uint64_t key, float x, float y, float size, float angle) {
  PlannedDraw d;
  d.kind = PlannedDraw::Kind::Turned;
  d.key = key;
  d.dst = {x, y, size, size};
  d.angle = angle;
  const int reach = int(size);  // a turned square stays within its diagonal
  d.bounds = {int(x + size / 2) - reach, int(y + size / 2) - reach, 2 * reach, 2 * reach};
  return d;
}

// Whether any tile of the grid under [x0, x1) x [y0, y1) is marked.
bool MarkedUnder(DamageGrid& grid, int x0, int y0, int x1, int y1) {
  for (const PixelRect& r : grid.Rects())
    if (r.x < x1 && x0 < r.x + r.w && r.y < y1 && y0 < r.y + r.h) return true;
  return false;
}

TEST(FrameDiff, MarksWhereADrawWasAndIsAndNothingElse) {
  const PlannedDraw sky = Tile(1, 0, 0, kW, kH);
  const std::vector<PictureBand> noBands;
  struct Case {
    const char* what;
    std::vector<PlannedDraw> was, now;
    bool marksOld, marksNew;
  };
  // clang-format off
  const Case cases[] = {
      {"the same frame", {sky, Tile(2, 40, 40, 20, 20)}, {sky, Tile(2, 40, 40, 20, 20)}, false, false},
      {"a sprite moved", {sky, Tile(2, 40, 40, 20, 20)}, {sky, Tile(2, 200, 400, 20, 20)}, true, true},
      {"a sprite came", {sky}, {sky, Tile(2, 200, 400, 20, 20)}, false, true},
      {"a sprite went", {sky, Tile(2, 40, 40, 20, 20)}, {sky}, true, false},
      {"one came before another that stayed",
       {sky, Tile(3, 40, 40, 20, 20)},
       {sky, Tile(2, 200, 400, 20, 20), Tile(3, 40, 40, 20, 20)},
       false,
       true},
  };
  // clang-format on
  for (const Case& c : cases) {
    DamageGrid grid;
    grid.Reset(kW, kH);
    MarkChangedDraws(c.was, c.now, noBands, grid);
    EXPECT_EQ(MarkedUnder(grid, 40, 40, 60, 60), c.marksOld) << c.what;
    EXPECT_EQ(MarkedUnder(grid, 200, 400, 220, 420), c.marksNew) << c.what;
    EXPECT_FALSE(MarkedUnder(grid, 100, 200, 140, 240)) << c.what << ": nothing there changed";
  }
}

TEST(FrameDiff, ABandedPictureMarksItsBandsAlone) {
  // A layer of two clouds drifting down: between the clouds nothing changes.
  const std::vector<PictureBand> bands = {{{0, 0, kW, 16}}, {{0, 400, kW, 16}}};
  PlannedDraw layer = Tile(5, 0, 0, kW, kH);
  layer.banded = true, layer.firstBand = 0, layer.bandCount = 2;
  PlannedDraw moved = layer;
  moved.y = 3, moved.bounds.y = 3;
  DamageGrid grid;
  grid.Reset(kW, kH);
  MarkChangedDraws({layer}, {moved}, bands, grid);
  EXPECT_TRUE(MarkedUnder(grid, 0, 0, kW, 19));
  EXPECT_TRUE(MarkedUnder(grid, 0, 400, kW, 419));
  EXPECT_FALSE(MarkedUnder(grid, 0, 100, kW, 380));
}

TEST(FrameDiff, PartsPayUnlessTheyTurnAPictureManyTimesOver) {
  const PlannedDraw sky = Tile(1, 0, 0, kW, kH);
  auto rows = [](int n, int x, int y, int w) {  // n parts one tile row each, stacked
    std::vector<PixelRect> parts;
    for (int i = 0; i < n; ++i) parts.push_back({x, y + i * DamageGrid::kTile, w, DamageGrid::kTile});
    return parts;
  };
  const PlannedDraw gelmo = Turned(2, 100, 100, 120, 0.3f);
  struct Case {
    const char* what;
    std::vector<PlannedDraw> draws;
    std::vector<PixelRect> parts;
    bool pays;
  };
  // clang-format off
  const Case cases[] = {
      {"a small sprite moved", {sky, Tile(3, 40, 40, 20, 20)}, {{32, 32, 64, 64}}, true},
      {"a turned picture in one part", {sky, gelmo}, {{gelmo.bounds.x, gelmo.bounds.y, gelmo.bounds.w, gelmo.bounds.h}}, true},
      {"a turned picture cut into eight parts", {sky, gelmo}, rows(8, gelmo.bounds.x, gelmo.bounds.y, gelmo.bounds.w), false},
      {"most of the screen in many small parts", {sky}, rows(18, 0, 0, kW), false},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PartsPay(c.draws, c.parts, kW, kH), c.pays) << c.what;
}

}  // namespace
}  // namespace gelmo
