// A frame as the renderer plans it (a list of PlannedDraw, one per draw, in order), and what
// differs between two frames' plans: marked in a DamageGrid, whose parts are then weighed
// against drawing the frame whole. Nothing here touches SDL's renderer: the rules are plain
// functions of the lists, tested as such.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/damage_grid.hpp"
#include "platform/sdl/sdl_mapping.hpp"

namespace gelmo {

// The part of a prepared picture worth copying, in the picture's pixels (`rect`), and where its
// texture keeps it (`fromX`, `fromY`).
struct PictureBand {
  SDL_Rect rect{0, 0, 0, 0};
  int fromX = 0, fromY = 0;
};

// One draw of a frame: what the renderer needs to draw it, and every pixel it may touch. Two
// frames draw the same there when their records are the same (pointers are compared, never
// followed once their frame is over).
struct PlannedDraw {
  enum class Kind : uint8_t { Fill, Picture, Tile, Scaled, Turned, Text };
  Kind kind = Kind::Fill;
  bool blend = false;              // Fill: blended over, or not (the background, an opaque UI fill)
  bool plain = false;              // Scaled: neither flip
  uint8_t flip = 0;                // Scaled, Turned: SDL_RendererFlip
  uint32_t tint = 0;               // packed RGBA: the colour of a fill, the modulation of a picture
  uint64_t key = 0;                // what it draws (a sprite, a label), to pair the draws of two frames
  const void* what = nullptr;      // the picture, or a label's texture
  uint32_t revision = 0;           // Text: the label's revision drawn
  int x = 0, y = 0, w = 0, h = 0;  // Picture, Tile: its top-left and the rect it fills
  SDL_FRect dst{0, 0, 0, 0};       // Fill, Scaled, Turned, Text
  SDL_FPoint center{0, 0};         // Turned
  float angle = 0;
  SDL_Rect bounds{0, 0, 0, 0};            // in the game's screen
  bool banded = false;                    // Picture, Tile: only its bands are drawn
  uint32_t firstBand = 0, bandCount = 0;  // into the bands handed to MarkChangedDraws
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
