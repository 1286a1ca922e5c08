// Which parts of the game's screen a frame changes, kept as a grid of tiles and handed out as
// rectangles that never overlap: each is drawn afresh on its own, and a translucent picture
// drawn twice where two met would show darker. Between two frames of play most of the screen
// stays as it was (the sky behind the shaft does not move; the walls, the clouds' edges, the
// gelmo and what flies about do), so drawing and presenting only what changed saves most of
// a frame on a renderer that fills pixels on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_mapping.hpp"

namespace gelmo {

class DamageGrid {
 public:
  static constexpr int kTile = 32;
  // Rectangles handed out at most, where it can be: past that, runs of marked tiles a few tiles
  // apart along a row are joined (more is drawn, in fewer passes), then runs further apart,
  // and at last each row of tiles gives one, from its first marked tile to its last.
  static constexpr size_t kMostRects = 64;

  // A screen of `width` x `height` pixels, nothing marked. Allocates only when the screen grows.
  void Reset(int width, int height);
  // Marks the tiles under the pixels [x0, x1) x [y0, y1), cut to the screen.
  void Mark(int x0, int y0, int x1, int y1);
  void MarkAll();
  bool Empty() const { return _marked == 0; }
  // The share of the screen's tiles marked, 0 to 1.
  double MarkedShare() const { return _tiles.empty() ? 0.0 : double(_marked) / double(_cols * _rows); }
  // Rectangles covering every marked tile (cut to the screen), none overlapping another, runs of
  // marked tiles along a row joined (and runs close together, past kMostRects), and a run joined
  // to the one below it when both span the same columns. Valid until the next call of any other
  // member.
  const std::vector<PixelRect>& Rects();

  int width() const { return _w; }
  int height() const { return _h; }

 private:
  // Rects of the marked runs, those at most `gap` unmarked tiles apart along a row joined.
  void Collect(int gap);

  int _w = 0, _h = 0, _cols = 0, _rows = 0;
  std::vector<uint8_t> _tiles;
  size_t _marked = 0;
  std::vector<PixelRect> _rects;
  std::vector<int> _open;  // rects ending at the row above, by index into _rects
  std::vector<int> _next;
};

}  // namespace gelmo
