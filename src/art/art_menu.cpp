// The menu's own pictures: the tile behind each skin in the shop, the side panel's handle and
// its board, the score board badge, the carousel's arrows and the small tag that names a
// bonus. Drawn like the other screen art, one unit per reference pixel.
#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

constexpr float kLine = 6.0f;
constexpr Rgba kGlyph = Hex(0x4b3f8f);

ArtXform Middle(const Canvas& cv) {
  return ArtXform::At(cv.Width() * 0.5f, cv.Height() * 0.5f, 1);
}

Canvas RoundBadge(int size, Rgba top, Rgba bottom) {
  Canvas cv(size, size);
  float r = float(size) * 0.5f - kLine - 2;
  DrawOutlinedShaded(
      cv, Middle(cv), {-r - kLine, -r - kLine, r + kLine, r + kLine},
      [r](P p) {
        return SdCircle(p, {0, 0}, r);
      },
      kLine, kInk, [top, bottom](P p, float) { return p.y > 0 ? top : bottom; });
  return cv;
}

void Arrow(const char* name, bool right) {
  Canvas cv = RoundBadge(160, Hex(0xffffff), Hex(0xdfe6f5));
  float s = right ? 1.0f : -1.0f;
  Fill(
      cv, Middle(cv), {-50, -50, 50, 50},
      [s](P p) {
        return OpUnion(SdSegment(p, {-14 * s, 34}, {20 * s, 0}, 11),
                       SdSegment(p, {-14 * s, -34}, {20 * s, 0}, 11));
      },
      kGlyph);
  Put(name, cv, kUiPixelsPerUnit);
}

void OpaqueBoard(const char* name, int w, int h) {
  Canvas cv(w, h);
  float hx = float(w) * 0.5f, hy = float(h) * 0.5f;
  Fill(
      cv, Middle(cv), {-hx, -hy, hx, hy},
      [hx, hy](P p) {
        return SdRoundRect(p, {0, 0}, hx + 1, hy + 1, 0);
      },
      kInk);
  Fill(
      cv, Middle(cv), {-hx, -hy, hx, hy},
      [hx, hy](P p) {
        return SdRoundRect(p, {0, 0}, hx - 7, hy - 7, 0);
      },
      Hex(0xffc26a));
  Fill(
      cv, Middle(cv), {-hx, -hy, hx, hy},
      [hx, hy](P p) {
        return SdRoundRect(p, {0, 0}, hx - 26, hy - 26, 14);
      },
      Hex(0xfff8ec));
  Put(name, cv, kUiPixelsPerUnit);
}

}  // namespace

void DrawMenuArt() {
  {
    // A skin's tile in the shop: a soft card the gelmo stands on.
    Canvas cv(200, 200);
    DrawOutlinedShaded(
        cv, Middle(cv), {-100, -100, 100, 100},
        [](P p) {
          return SdRoundRect(p, {0, 0}, 90, 90, 30);
        },
        kLine, kInk, [](P p, float) { return p.y > -40 ? Hex(0xeaf4ff) : Hex(0xc9dcf2); });
    Put(kUiTile, cv, kUiPixelsPerUnit);
  }
  {
    // The side panel's handle: three bars.
    Canvas cv = RoundBadge(140, Hex(0xffffff), Hex(0xdfe6f5));
    for (float y : {-22.0f, 0.0f, 22.0f})
      Fill(
          cv, Middle(cv), {-40, y - 10, 40, y + 10},
          [y](P p) {
            return SdRoundRect(p, {0, y}, 30, 5, 4);
          },
          kGlyph);
    Put(kUiMenu, cv, kUiPixelsPerUnit);
  }
  {
    // The score board: a cup.
    Canvas cv = RoundBadge(140, Hex(0xffe27a), Hex(0xffb43a));
    ArtXform xf = Middle(cv);
    DrawOutlined(
        cv, xf, {-44, -20, 44, 44},
        [](P p) {
          float cup = OpIntersect(SdCircle(p, {0, 28}, 30), p.y - 34);
          float handles =
              OpUnion(std::fabs(SdCircle(p, {-28, 20}, 11)) - 4, std::fabs(SdCircle(p, {28, 20}, 11)) - 4);
          return OpUnion(cup, handles);
        },
        4, kInk, Hex(0xfff6c8));
    DrawOutlined(
        cv, xf, {-30, -44, 30, 2},
        [](P p) {
          return OpUnion(SdRoundRect(p, {0, -8}, 6, 10, 2), SdRoundRect(p, {0, -30}, 22, 7, 3));
        },
        4, kInk, Hex(0xfff6c8));
    Put(kUiTrophy, cv, kUiPixelsPerUnit);
  }
  {
    // The leaderboard: a podium of three steps, the highest in the middle.
    Canvas cv = RoundBadge(140, Hex(0xffffff), Hex(0xdfe6f5));
    ArtXform xf = Middle(cv);
    DrawOutlined(
        cv, xf, {-44, -36, 44, 30},
        [](P p) {
          return OpUnion(SdRoundRect(p, {0, -4}, 13, 30, 2),
                         OpUnion(SdRoundRect(p, {-27, -14}, 13, 20, 2), SdRoundRect(p, {27, -20}, 13, 14, 2)));
        },
        4, kInk, Hex(0xffd45a));
    Fill(
        cv, xf, {-8, 30, 8, 46},
        [](P p) {
          return SdCircle(p, {0, 38}, 7);
        },
        kGlyph);
    Put(kUiPodium, cv, kUiPixelsPerUnit);
  }
  Arrow(kUiArrowLeft, false);
  Arrow(kUiArrowRight, true);
  // The side panel's board and the score board: square and without a transparent pixel, so
  // the renderer copies them instead of blending them (they cover a good part of the screen).
  OpaqueBoard(kUiSidePanel, 300, 715);
  OpaqueBoard(kUiBoard, 620, 560);
}

}  // namespace gelmo::art
// clang-format on
