// What differs between two frames' plans (lists of PlannedDraw, see frame_plan.hpp): marked in
// a DamageGrid, whose parts are then weighed against drawing the frame whole. Nothing here
// touches SDL's renderer: the rules are plain functions of the lists, tested as such.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/damage_grid.hpp"
#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/sdl_mapping.hpp"

namespace gelmo {

// The part of a prepared picture worth copying, in the picture's pixels (`rect`), and where its
// texture keeps it (`fromX`, `fromY`).
struct PictureBand {
  SDL_Rect rect{0, 0, 0, 0};
  int fromX = 0, fromY = 0;
};

bool SameDraw(const PlannedDraw& a, const PlannedDraw& b);

// Marks in `grid` every pixel where the frames drawing `was` and `now` may differ. The draws are
// paired in order (same kind, same key), a draw left out or put in on either side skipped over;
// wherever no draw of either frame differs from its pair, the two draw the same pixels. A
// banded draw marks only its bands, found in `bands` (its rects in the picture's pixels).
void MarkChangedDraws(const std::vector<PlannedDraw>& was, const std::vector<PlannedDraw>& now,
                      const std::vector<PictureBand>& bands, DamageGrid& grid);

// Whether drawing `draws` in `parts` costs less than drawing them whole on a w x h screen,
// counted in pixels touched: a plain copy costs the pixels it covers in the parts it reaches,
// each part kPixelsPerPart of its own (its clip, its put on the window), and a picture SDL turns
// or scales kTransformedPixelCost a pixel of its whole area in every part that reaches it (SDL
// turns the whole picture for each clipped pass). Parts pay at kPartsAtMost of the whole or less.
struct PartsRule {
  static constexpr double kPartsAtMost = 0.75;
  static constexpr double kPixelsPerPart = 6000;
  static constexpr double kTransformedPixelCost = 4;
};
bool PartsPay(const std::vector<PlannedDraw>& draws, const std::vector<PixelRect>& parts, int w, int h);

}  // namespace gelmo
