/*
 * MarkChangedDraws walks the old and new lists once, side by side, and marks where unequal or
 * unpaired draws lie. PartsPay then estimates from the new draws and the grid's rectangles whether
 * clipped passes are cheaper than one full pass.
 */
#include "platform/sdl/frame_diff.hpp"

namespace gelmo {
namespace {

bool SameRect(const PlanRect& a, const PlanRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Band rects count from the picture's corner, so the draw's position is added. The gaps between
// bands stay unmarked.
void MarkDraw(const PlannedDraw& d, const std::vector<PictureBand>& bands, DamageGrid& grid) {
  if (!d.banded) {
    grid.Mark(d.bounds.x, d.bounds.y, d.bounds.x + d.bounds.w, d.bounds.y + d.bounds.h);
    return;
  }
  for (uint32_t i = d.firstBand, end = d.firstBand + d.bandCount; i < end && i < bands.size(); ++i) {
    const SDL_Rect& r = bands[i].rect;
    grid.Mark(d.x + r.x, d.y + r.y, d.x + r.x + r.w, d.y + r.y + r.h);
  }
}

// The pixels of a and b both cover, as an area (0 when they miss).
double Overlap(const PixelRect& a, const PixelRect& b) {
  const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  const int x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w,
            y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
  return x1 > x0 && y1 > y0 ? double(x1 - x0) * double(y1 - y0) : 0;
}

}  // namespace

// Floats are compared exactly, so even a tiny shift counts as a change and is drawn again.
bool SameDraw(const PlannedDraw& a, const PlannedDraw& b) {
  return a.kind == b.kind && a.blend == b.blend && a.plain == b.plain && a.flip == b.flip &&
         a.tint == b.tint && a.key == b.key && a.what == b.what && a.revision == b.revision && a.x == b.x &&
         a.y == b.y && a.w == b.w && a.h == b.h && SameRect(a.dst, b.dst) && a.center.x == b.center.x &&
         a.center.y == b.center.y && a.angle == b.angle && a.bounds.x == b.bounds.x &&
         a.bounds.y == b.bounds.y && a.bounds.w == b.bounds.w && a.bounds.h == b.bounds.h &&
         a.banded == b.banded && a.firstBand == b.firstBand && a.bandCount == b.bandCount;
}

void MarkChangedDraws(const std::vector<PlannedDraw>& was, const std::vector<PlannedDraw>& now,
                      const std::vector<PictureBand>& bands, DamageGrid& grid) {
  auto pairs = [](const PlannedDraw& a, const PlannedDraw& b) { return a.kind == b.kind && a.key == b.key; };
  size_t i = 0, j = 0;
  while (i < was.size() && j < now.size()) {
    if (pairs(was[i], now[j])) {
      if (!SameDraw(was[i], now[j])) {
        // Both places are marked: the old one to uncover what lay beneath, the new one to show the
        // draw.
        MarkDraw(was[i], bands, grid);
        MarkDraw(now[j], bands, grid);
      }
      ++i;
      ++j;
    } else if (j + 1 < now.size() && pairs(was[i], now[j + 1])) {
      // Going from A, B to A, X, B marks only X, and B then pairs with B. Without this look ahead,
      // one insertion would put the draws after it out of step.
      MarkDraw(now[j++], bands, grid);
    } else if (i + 1 < was.size() && pairs(was[i + 1], now[j])) {
      MarkDraw(was[i++], bands, grid);
    } else {
      // Neither neighbour pairs, so both are marked and passed. Every branch moves at least one
      // index on, which ends the loop.
      MarkDraw(was[i++], bands, grid);
      MarkDraw(now[j++], bands, grid);
    }
  }
  while (i < was.size()) MarkDraw(was[i++], bands, grid);
  while (j < now.size()) MarkDraw(now[j++], bands, grid);
}

bool PartsPay(const std::vector<PlannedDraw>& draws, const std::vector<PixelRect>& parts, int w, int h) {
  const PixelRect screen{0, 0, w, h};
  double whole = 0, inParts = double(parts.size()) * PartsRule::kPixelsPerPart;
  for (const PlannedDraw& d : draws) {
    const double shown = Overlap(d.bounds, screen);
    if (shown == 0) continue;
    const bool transformed = d.kind == PlannedDraw::Kind::Turned || d.kind == PlannedDraw::Kind::Scaled;
    // The full target area counts, even where it hangs off the screen.
    const double pass =
        transformed ? double(d.dst.w) * double(d.dst.h) * PartsRule::kTransformedPixelCost : 0;
    whole += transformed ? pass : shown;
    for (const PixelRect& p : parts) {
      const double cut = Overlap(d.bounds, p);
      // A turned 100 x 100 picture costs 40000 in the whole pass, but 120000 when three parts
      // reach it.
      if (cut > 0) inParts += transformed ? pass : cut;
    }
  }
  // When no draw shows on the screen, `whole` is 0 and the strict comparison gives false.
  return inParts < whole * PartsRule::kPartsAtMost;
}

}  // namespace gelmo
