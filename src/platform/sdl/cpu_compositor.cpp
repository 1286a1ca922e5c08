/*
 * Compose keeps the inputs of one composition in members, cuts the area into strips and gives them
 * to the pool, which comes back through Strip to ComposeIn for each one. ComposeIn walks the draws
 * in list order within its strip, so a later draw lands over an earlier one there. The strips only
 * read the shared members and write their own pixels, which needs parts that do not overlap. The
 * draws, layers and bands are kept as pointers and must stay alive and unchanged until the pool is
 * done.
 */
#include "platform/sdl/cpu_compositor.hpp"

#include <algorithm>

#include "platform/sdl/pixel_blend.hpp"

namespace gelmo {
namespace {

// `out` is written even when the rects miss, with a width or height of zero or less, so it is
// usable only on true. Rects that merely touch along an edge do not meet.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, x1 - x0, y1 - y0};
  return x1 > x0 && y1 > y0;
}

}  // namespace

void BlendBandsInto(const ComposeTarget& out, const std::vector<PictureBand>& bands, uint32_t firstBand,
                    uint32_t bandCount, const uint32_t* packed, int packedPitch, int x, int y,
                    const SDL_Rect& clip) {
  for (uint32_t i = firstBand, end = firstBand + bandCount; i < end && i < bands.size(); ++i) {
    const PictureBand& b = bands[i];
    // The band in the game's screen, cut to it and to the clip.
    const int x0 = x + b.rect.x, y0 = y + b.rect.y, x1 = x0 + b.rect.w, y1 = y0 + b.rect.h;
    const int cx0 = std::max({x0, 0, clip.x}), cy0 = std::max({y0, 0, clip.y});
    const int cx1 = std::min({x1, out.w, clip.x + clip.w}), cy1 = std::min({y1, out.h, clip.y + clip.h});
    if (cx1 <= cx0 || cy1 <= cy0) continue;
    for (int row = cy0; row < cy1; ++row) {
      // The source moves by as much as was cut off: a band with fromX 10 that starts at x0 = -3 is
      // cut to cx0 = 0 and read from packed column 13.
      const uint32_t* from =
          packed + size_t(b.fromY + row - y0) * size_t(packedPitch) + size_t(b.fromX + cx0 - x0);
      BlendRow(out.origin + size_t(row) * out.pitch + size_t(cx0), from, cx1 - cx0);
    }
  }
}

void CpuCompositor::Compose(const ComposeTarget& target, const PlannedDraw* draws,
                            const ComposedLayer* layers, size_t count, const std::vector<PictureBand>& bands,
                            const std::vector<PixelRect>* parts, WorkerPool& pool) {
  _target = target;
  _draws = draws;
  _layers = layers;
  _count = count;
  _bands = &bands;
  _strips.clear();
  // The last strip takes the rows left over: a rect 150 rows high gives strips of 64, 64 and 22.
  auto cut = [&](SDL_Rect r) {
    for (int y = r.y; y < r.y + r.h; y += kStripRows)
      _strips.push_back({r.x, y, r.w, std::min(kStripRows, r.y + r.h - y)});
  };
  if (parts) {
    for (const PixelRect& r : *parts) cut({r.x, r.y, r.w, r.h});
  } else {
    cut({0, 0, target.w, target.h});
  }
  // The division rounds down, so an area under 524288 pixels asks for no helper, and 1920 x 1080
  // (2073600 pixels) asks for 3.
  size_t pixels = 0;
  for (const SDL_Rect& s : _strips) pixels += size_t(s.w) * size_t(s.h);
  pool.ForEach(_strips.size(), &CpuCompositor::Strip, this, int(pixels / kPixelsPerHelper));
}

void CpuCompositor::Strip(void* self, size_t index) {
  const CpuCompositor* c = static_cast<const CpuCompositor*>(self);
  c->ComposeIn(c->_strips[index]);
}

void CpuCompositor::ComposeIn(const SDL_Rect& s) const {
  uint32_t* origin = _target.origin;
  const size_t pitch = _target.pitch;
  for (size_t n = 0; n < _count; ++n) {
    const PlannedDraw& d = _draws[n];
    const ComposedLayer& src = _layers[n];
    SDL_Rect r;
    if (!Intersect(SDL_Rect{d.bounds.x, d.bounds.y, d.bounds.w, d.bounds.h}, s, r)) continue;
    if (d.kind == PlannedDraw::Kind::Fill) {
      for (int y = r.y; y < r.y + r.h; ++y)
        std::fill_n(origin + size_t(y) * pitch + size_t(r.x), r.w, src.fill);
      continue;
    }
    // The strip itself goes in as the clip, since each band is cut to it on its own.
    if (d.banded) {
      BlendBandsInto(_target, *_bands, d.firstBand, d.bandCount, src.pixels, src.pitch, d.x, d.y, s);
      continue;
    }
    // Where the picture lands, cut to the strip; a solid tile a pixel short has its last row and
    // column drawn once more.
    const int w = src.extend ? std::max(d.w, src.width) : src.width,
              h = src.extend ? std::max(d.h, src.height) : src.height;
    const int x0 = std::max(d.x, s.x), x1 = std::min(d.x + w, s.x + s.w);
    const int y0 = std::max(d.y, s.y), y1 = std::min(d.y + h, s.y + s.h);
    if (x1 <= x0 || y1 <= y0) continue;
    // Zero or less when the strip starts in the repeated column, hence the check before the copy.
    const int inside = std::min(x1, d.x + src.width) - x0;  // columns the picture has
    for (int y = y0; y < y1; ++y) {
      // Rows past the picture's last read that last row again.
      const uint32_t* from = src.pixels + size_t(std::min(y - d.y, src.height - 1)) * size_t(src.pitch);
      uint32_t* to = origin + size_t(y) * pitch;
      if (inside > 0) {
        if (src.blend) BlendRow(to + x0, from + (x0 - d.x), inside);
        else std::copy_n(from + (x0 - d.x), inside, to + x0);
      }
      // With d.x = 0, a picture 99 wide and a tile 100 wide, column 99 takes the pixel of column
      // 98.
      for (int x = std::max(x0, d.x + src.width); x < x1; ++x)
        to[x] = src.blend ? BlendPixel(to[x], from[src.width - 1]) : from[src.width - 1];
    }
  }
}

}  // namespace gelmo
