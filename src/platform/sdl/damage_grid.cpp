/*
 * Mark sets tiles in a grid stored row by row, and Rects turns them into rectangles through
 * Collect, trying again with wider gaps while there are too many. Reset gives the grid its size,
 * so it comes before any marking.
 */
#include "platform/sdl/damage_grid.hpp"

#include <algorithm>

namespace gelmo {

void DamageGrid::Reset(int width, int height) {
  _w = std::max(width, 0);
  _h = std::max(height, 0);
  // Rounded up: 100 pixels take 4 tiles, the last one partly off the screen.
  _cols = (_w + kTile - 1) / kTile;
  _rows = (_h + kTile - 1) / kTile;
  _tiles.assign(size_t(_cols) * size_t(_rows), 0);
  _marked = 0;
  _rects.clear();
}

void DamageGrid::Mark(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, _w);
  y1 = std::min(y1, _h);
  if (x1 <= x0 || y1 <= y0) return;
  // The far edges are exclusive: x1 = 64 ends in tile 1, not tile 2.
  const int c0 = x0 / kTile, c1 = (x1 - 1) / kTile, r0 = y0 / kTile, r1 = (y1 - 1) / kTile;
  for (int r = r0; r <= r1; ++r) {
    uint8_t* row = _tiles.data() + size_t(r) * size_t(_cols);
    for (int c = c0; c <= c1; ++c) {
      // Counts a tile only on its first mark, so overlapping marks do not inflate MarkedShare.
      _marked += row[c] == 0;
      row[c] = 1;
    }
  }
}

void DamageGrid::MarkAll() {
  Mark(0, 0, _w, _h);
}

void DamageGrid::Collect(int gap) {
  _rects.clear();
  _open.clear();
  for (int r = 0; r < _rows; ++r) {
    const uint8_t* row = _tiles.data() + size_t(r) * size_t(_cols);
    const int y = r * kTile, h = std::min(kTile, _h - y);
    _next.clear();
    int c = 0;
    while (c < _cols) {
      if (!row[c]) {
        ++c;
        continue;
      }
      // The run, and any other that starts within `gap` unmarked tiles of its end.
      int end = c + 1;
      // With a gap of 2, marked tiles 0 and 3 join, as `end` moves from 1 to 4.
      for (int next = end; next < _cols && next - end <= gap; ++next)
        if (row[next]) end = next + 1;
      const int x = c * kTile, w = std::min(end * kTile, _w) - x;
      // The same columns as a rect ending just above: that one grows down.
      int joined = -1;
      for (int i : _open)
        if (_rects[size_t(i)].x == x && _rects[size_t(i)].w == w) joined = i;
      if (joined >= 0) {
        _rects[size_t(joined)].h += h;
      } else {
        joined = int(_rects.size());
        _rects.push_back({x, y, w, h});
      }
      _next.push_back(joined);
      c = end;
    }
    // A rect not continued in this row drops out here, so it cannot grow across a break.
    _open.swap(_next);
  }
}

const std::vector<PixelRect>& DamageGrid::Rects() {
  for (int gap : {0, 2, 8}) {
    Collect(gap);
    if (_rects.size() <= kMostRects) return _rects;
  }
  Collect(_cols);
  return _rects;
}

}  // namespace gelmo
