// The CPU compositor on a plain buffer: a fill, an opaque picture copied, a solid tile a pixel
// short made up by its last row and column, a translucent picture blended and a banded one band
// by band land where they should; and the pixels are the same whatever the helpers, and the
// same composed in parts as whole wherever the parts reach.
#include "platform/sdl/cpu_compositor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/pixel_blend.hpp"

namespace gelmo {
namespace {

constexpr int kW = 200, kH = 300;

struct Scene {
  std::vector<uint32_t> opaque = std::vector<uint32_t>(40 * 30),
                        glass = std::vector<uint32_t>(20 * 20, 0x80ff0000u),
                        cloud = std::vector<uint32_t>(kW * 8, 0x4000ff00u);
  std::vector<PlannedDraw> draws;
  std::vector<ComposedLayer> layers;
  std::vector<PictureBand> bands = {{{0, 100, kW, 8}, 0, 0}};
  Scene() {
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
    Add(PlannedDraw::Kind::Fill, 0, 0, kW, kH, {nullptr, 0, 0, 0, false, false, 0xff102030u});
    // 40 x 30 drawn into 41 x 31: its last column and row once more.
    Add(PlannedDraw::Kind::Tile, 10, 20, 41, 31, {opaque.data(), 40, 40, 30, false, true, 0});
    Add(PlannedDraw::Kind::Picture, 100, 150, 20, 20, {glass.data(), 20, 20, 20, true, false, 0});
    PlannedDraw& layer =
        Add(PlannedDraw::Kind::Tile, 0, 0, kW, kH, {cloud.data(), kW, kW, kH, true, false, 0});
    layer.banded = true, layer.firstBand = 0, layer.bandCount = 1;
  }
  PlannedDraw& Add(PlannedDraw::Kind kind, int x, int y, int w, int h, ComposedLayer layer) {
    PlannedDraw d;
    d.kind = kind;
    d.x = x, d.y = y, d.w = w, d.h = h;
    d.bounds = {x, y, std::max(w, layer.width), std::max(h, layer.height)};
    if (kind == PlannedDraw::Kind::Fill) d.bounds = {0, 0, kW, kH};
    draws.push_back(d);
    layers.push_back(layer);
    return draws.back();
  }
  std::vector<uint32_t> Compose(WorkerPool& pool, const std::vector<PixelRect>* parts,
                                std::vector<uint32_t> start = std::vector<uint32_t>(kW * kH, 0xffffffffu)) {
    CpuCompositor c;
    c.Compose({start.data(), kW, kW, kH}, draws.data(), layers.data(), draws.size(), bands, parts, pool);
    return start;
  }
};

TEST(CpuCompositor, EachKindOfDrawLandsWhereItShould) {
  Scene s;
  WorkerPool none(0);
  const std::vector<uint32_t> px = s.Compose(none, nullptr);
  auto at = [&](int x, int y) { return px[size_t(y) * kW + size_t(x)]; };
  EXPECT_EQ(at(5, 5), 0xff102030u);               // the fill
  EXPECT_EQ(at(10, 20), s.opaque[0]);             // the picture's first pixel
  EXPECT_EQ(at(49, 49), s.opaque[29 * 40 + 39]);  // its last
  EXPECT_EQ(at(50, 49), s.opaque[29 * 40 + 39]);  // the column made up
  EXPECT_EQ(at(49, 50), s.opaque[29 * 40 + 39]);  // the row made up
  EXPECT_EQ(at(51, 51), 0xff102030u);             // and no further
  EXPECT_EQ(at(105, 155), BlendPixel(0xff102030u, 0x80ff0000u));
  EXPECT_EQ(at(50, 103), BlendPixel(0xff102030u, 0x4000ff00u));  // in the band
  EXPECT_EQ(at(50, 90), 0xff102030u);                            // above it, nothing of the layer
}

TEST(CpuCompositor, ThePixelsAreTheSameWhateverTheHelpersAndInPartsWhereTheyReach) {
  Scene s;
  WorkerPool none(0), three(3);
  const std::vector<uint32_t> alone = s.Compose(none, nullptr);
  EXPECT_EQ(s.Compose(three, nullptr), alone);
  const std::vector<PixelRect> parts = {{0, 0, kW, 64}, {96, 96, 64, 100}, {0, 250, 30, 50}};
  const std::vector<uint32_t> before(kW * kH, 0xff00ff00u);
  for (WorkerPool* pool : {&none, &three}) {
    const std::vector<uint32_t> inParts = s.Compose(*pool, &parts, before);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        bool in = false;
        for (const PixelRect& r : parts) in = in || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
        const size_t i = size_t(y) * kW + size_t(x);
        ASSERT_EQ(inParts[i], in ? alone[i] : before[i]) << x << ", " << y;
      }
  }
}

}  // namespace
}  // namespace gelmo
