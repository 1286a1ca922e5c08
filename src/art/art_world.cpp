// Walls, backgrounds and the drifting decoration layers of the three settings.
//
// Walls and layers must tile vertically, so every pattern is periodic in y with the picture's
// height: block rows divide the height exactly, noise lattices wrap (ValueNoise's periodY), and
// decorations near the top or bottom edge are drawn a second time one period away. A wall is
// drawn as "depth into the wall" from its shaft face, so the left and right walls are the same
// texture seen from either side and the shaft face always carries the bold outline.
#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

constexpr int kWallW = kWallWidth, kWallH = kWallHeight;

// Colour of a wall pixel at depth d (0 at the shaft face) and height y (pixels, y down).
Rgba StoneWall(float d, float y) {
  // Stone blocks 64 px high, alternate rows offset by half a block.
  int row = int(y) / 64;
  float by = std::fmod(y, 64.0f);
  float shift = (row % 2) ? 20.0f : 0.0f;
  float bx = std::fmod(d + shift + 100.0f, 40.0f);
  int col = int((d + shift + 100.0f) / 40.0f);
  float mortar = std::min({by, 64 - by, bx, 40 - bx});
  float n = ValueNoise(d, y, 8, kWallH / 8, 11);
  Rgba stone = Mix(Hex(0x6f7a86), Hex(0x8793a0), Hash01(col, row, 3) * 0.6f + n * 0.4f);
  // Bevel: lighter top edge, darker bottom edge of each block.
  if (by < 5) stone = Tone(stone, 1.12f);
  if (by > 58) stone = Tone(stone, 0.85f);
  Rgba c = mortar < 2.0f ? Hex(0x3c3f4c) : stone;
  // Moss creeping from the shaft face, with drips.
  float mossDepth = 8 + 10 * ValueNoise(0, y, 32, kWallH / 32, 5) + 6 * ValueNoise(0, y, 8, kWallH / 8, 6);
  if (d < mossDepth) c = Mix(Hex(0x4aa63a), Hex(0x7fd05a), ValueNoise(d, y, 4, kWallH / 4, 8));
  else if (d < mossDepth + 2) c = Hex(0x2f6b2c);
  return c;
}

Rgba BarkWall(float d, float y) {
  // Vertical bark ridges that wander with height.
  float wob = 6 * ValueNoise(0, y, 64, kWallH / 64, 21) + 3 * ValueNoise(d, y, 16, kWallH / 16, 22);
  float ridge = std::fmod(d + wob + 100.0f, 12.0f);
  float n = ValueNoise(d, y, 8, kWallH / 8, 23);
  Rgba bark = Mix(Hex(0x7a4a2a), Hex(0x9a6236), n);
  if (ridge < 2.5f) bark = Hex(0x4a2a18);
  else if (ridge < 4.0f) bark = Tone(bark, 1.15f);
  // Knots every 256 px at hashed depths.
  for (int k = 0; k < 4; ++k) {
    float ky = 128.0f + 256.0f * float(k), kd = 18 + 20 * Hash01(k, 0, 24);
    float dist = std::sqrt((d - kd) * (d - kd) + (y - ky) * (y - ky) * 0.35f);
    if (dist < 7) bark = dist < 4 ? Hex(0x3a2012) : Hex(0x6a3c20);
  }
  return bark;
}

Rgba BrickWall(float d, float y) {
  // A concrete kerb at the shaft face, bricks behind it.
  if (d < 12) {
    float n = ValueNoise(d, y, 4, kWallH / 4, 31);
    Rgba conc = Mix(Hex(0xa7abb2), Hex(0xc3c6cc), n);
    if (std::fmod(y, 128.0f) < 2.0f) conc = Hex(0x6f737c);  // expansion joints
    if (d > 10) conc = Hex(0x5d616a);
    return conc;
  }
  int row = int(y) / 16;
  float by = std::fmod(y, 16.0f);
  float shift = (row % 2) ? 16.0f : 0.0f;
  float bx = std::fmod(d + shift, 32.0f);
  int col = int((d + shift) / 32.0f);
  if (by < 2 || bx < 2) return Hex(0x8b8478);
  Rgba brick = Mix(Hex(0xa8452f), Hex(0xc65a3c), Hash01(col, row % 64, 33));
  if (by < 4) brick = Tone(brick, 1.1f);
  return brick;
}

float LeafShape(P p) {
  float body = OpIntersect(SdCircle(p, {0, -0.55f}, 1.0f), SdCircle(p, {0, 0.55f}, 1.0f));
  return OpUnion(body, SdSegment(p, {0, -0.9f}, {0, -1.25f}, 0.08f));
}

void DrawLeaf(Canvas& cv, P c, float size, float angle, Rgba col) {
  ArtXform xf = ArtXform::At(c.x, c.y, size).Rotated(angle);
  DrawOutlinedShaded(cv, xf, {-0.6f, -1.35f, 0.6f, 0.9f}, LeafShape, 2.5f, kInk, [col](P p, float) {
    return std::fabs(p.x) < 0.06f ? Tone(col, 0.7f) : (p.x < 0 ? col : Tone(col, 0.88f));
  });
}

// A leaf drifting behind the shaft: no outline (outlines belong to what can hurt or be taken),
// see-through and soft, so that it reads as background at a glance.
void DrawDriftingLeaf(Canvas& cv, P c, float size, float angle, Rgba col) {
  Fill(cv, ArtXform::At(c.x, c.y, size).Rotated(angle), {-0.6f, -1.35f, 0.6f, 0.9f}, LeafShape, col);
}

void DrawWall(int setting, bool left) {
  Canvas cv(kWallW, kWallH);
  for (int y = 0; y < kWallH; ++y) {
    for (int x = 0; x < kWallW; ++x) {
      float d = left ? float(kWallW - 1 - x) : float(x);
      Rgba c = setting == 0 ? StoneWall(d, float(y)) : setting == 1 ? BarkWall(d, float(y)) : BrickWall(d, float(y));
      // The shaft face gets the house outline and a soft shade just behind it.
      if (d < kLinePx) c = kInk;
      else if (d < kLinePx + 4) c = Tone(c, 0.8f + 0.05f * (d - kLinePx));
      cv.Blend(x, y, c, 1);
    }
  }
  if (setting == 1) {
    // Orange leaves clinging to the shaft face; the ones near the ends repeat across the seam.
    for (int k = 0; k < 10; ++k) {
      float y = 50.0f + 102.4f * float(k) + 30 * Hash01(k, 1, 41);
      float x = left ? float(kWallW) - 10 - 8 * Hash01(k, 2, 41) : 10 + 8 * Hash01(k, 2, 41);
      Rgba col = Mix(Hex(0xf07a1e), Hex(0xffb52e), Hash01(k, 3, 41));
      float ang = (left ? -1.0f : 1.0f) * (0.6f + 0.8f * Hash01(k, 4, 41));
      for (float wrap : {-float(kWallH), 0.0f, float(kWallH)}) DrawLeaf(cv, {x, y + wrap}, 10, ang, col);
    }
  }
  Put(WallSpriteName(setting, left), cv, kWorldPixelsPerUnit);
}

// ---- backgrounds ----------------------------------------------------------------------------------

constexpr int kBgW = kBackgroundWidth, kBgH = kBackgroundHeight;
// The scene shows the background 5.625 x 12 units, which stretches its 300x525 pixels about 1.22
// times more up than across; round things in the sky are drawn that much flatter to look round.
constexpr float kBgSquash = (12.0f / float(kBgH)) / (5.625f / float(kBgW));

void Gradient(Canvas& cv, Rgba top, Rgba bottom) {
  for (int y = 0; y < cv.Height(); ++y) {
    Rgba c = Mix(top, bottom, float(y) / float(cv.Height() - 1));
    for (int x = 0; x < cv.Width(); ++x) cv.Blend(x, y, c, 1);
  }
}

// A ridge line: everything below height(x) is filled.
template <class H>
void Silhouette(Canvas& cv, Rgba c, const H& height) {
  for (int x = 0; x < cv.Width(); ++x) {
    float h = height(float(x));
    for (int y = std::max(0, int(h) - 1); y < cv.Height(); ++y) cv.Blend(x, y, c, Clamp01(float(y) + 1.0f - h));
  }
}

void DrawBackground(int setting) {
  Canvas cv(kBgW, kBgH);
  ArtXform px = ArtXform::At(0, 0, 1);  // local = pixels, y up negated
  if (setting == 0) {
    Gradient(cv, Hex(0x7fd3e8), Hex(0xd9f5d0));
    // Sun glow and far cliffs.
    FillShape(cv, px, {150, -140, 300, 0}, [](P p) { return SdEllipse(p, {230, -80}, 60, 60 / kBgSquash); },
              [](P p, float) {
                const P d{p.x - 230, (p.y + 80) * kBgSquash};
                return Hex(0xfffbe0, 0.55f * Clamp01(1 - Len(d) / 60));
              });
    Silhouette(cv, Hex(0x9fd8c4), [](float x) { return 330 + 40 * std::sin(x * 0.02f) + 20 * std::sin(x * 0.07f + 1); });
    Silhouette(cv, Hex(0x6fbf9a), [](float x) { return 400 + 30 * std::sin(x * 0.03f + 2) + 12 * std::sin(x * 0.11f); });
    Silhouette(cv, Hex(0x4f9f7a), [](float x) { return 470 + 18 * std::sin(x * 0.05f + 4); });
  } else if (setting == 1) {
    Gradient(cv, Hex(0xf3a35b), Hex(0xffe0a6));
    FillShape(cv, px, {80, -330, 240, -170}, [](P p) { return SdEllipse(p, {160, -250}, 55, 55 / kBgSquash); },
              [](P, float) { return Hex(0xfff1c0, 0.8f); });
    // Rows of round tree tops.
    for (int layer = 0; layer < 3; ++layer) {
      Rgba c = layer == 0 ? Hex(0xe98a4a) : layer == 1 ? Hex(0xc9643a) : Hex(0x9c4a2e);
      float base = 380.0f + 55.0f * float(layer);
      Silhouette(cv, c, [=](float x) {
        float cell = 46 - 8 * float(layer);
        float sx = x + 17 * float(layer);
        float fx = std::fmod(sx, cell) - cell / 2;
        float lift = 18 * Hash01(int(sx / cell), layer, 55);
        return base - lift - std::sqrt(std::max(0.0f, cell * cell / 4 - fx * fx)) * 0.9f;
      });
    }
  } else {
    Gradient(cv, Hex(0x4a3f7a), Hex(0xe7a0a8));
    // Skyscrapers with lit windows, two depths.
    for (int layer = 0; layer < 2; ++layer) {
      Rgba c = layer == 0 ? Hex(0x6d5c94) : Hex(0x3e3563);
      for (int b = 0; b < 9; ++b) {
        float w = 26 + 22 * Hash01(b, layer, 51), x0 = float(b) * 36 - 10 + 12 * Hash01(b, layer, 52);
        float top = (layer == 0 ? 240.0f : 330.0f) + 90 * Hash01(b, layer, 53);
        for (int y = int(top); y < kBgH; ++y)
          for (int x = std::max(0, int(x0)); x < std::min(kBgW, int(x0 + w)); ++x) {
            bool window = layer == 1 && (x - int(x0)) % 8 > 3 && (y - int(top)) % 12 > 5 && x - int(x0) > 2 &&
                          Hash01(x / 8, y / 12, 54 + uint32_t(b)) > 0.55f;
            cv.Blend(x, y, window ? Hex(0xffe08a) : c, 1);
          }
      }
    }
  }
  Put(BackgroundSpriteName(setting), cv, kBackgroundPixelsPerUnit);
}

// ---- decoration layers ----------------------------------------------------------------------------

constexpr int kLayerW = kLayerWidth, kLayerH = kLayerHeight;

void Cloud(Canvas& cv, P c, float s, Rgba col) {
  ArtXform xf = ArtXform::At(c.x, c.y, s);
  auto cloud = [](P p) {
    float a = SdCircle(p, {-0.6f, 0}, 0.5f), b = SdCircle(p, {0.1f, 0.25f}, 0.65f), d = SdCircle(p, {0.8f, 0}, 0.45f);
    float base = SdRoundRect(p, {0.1f, -0.2f}, 1.2f, 0.3f, 0.3f);
    return OpUnion(OpUnion(a, b), OpUnion(d, base));
  };
  Fill(cv, xf, {-1.4f, -0.6f, 1.4f, 1.0f}, cloud, col);
}

// Draws `draw(y)` at y and, near the edges, one period away so the layer tiles.
template <class D>
void Tiled(float y, float reach, const D& draw) {
  draw(y);
  if (y < reach) draw(y + float(kLayerH));
  if (y > float(kLayerH) - reach) draw(y - float(kLayerH));
}

void DrawLayer(int setting, int layer) {
  Canvas cv(kLayerW, kLayerH);
  uint32_t seed = uint32_t(setting * 10 + layer + 60);
  int count = layer == 0 ? 6 : 14;
  for (int k = 0; k < count; ++k) {
    float x = 40 + 220 * Hash01(k, 0, seed);
    float y = (float(k) + 0.5f) * float(kLayerH) / float(count) + 20 * (Hash01(k, 1, seed) - 0.5f);
    float r = Hash01(k, 2, seed);
    if (setting == 1) {
      // Muted towards the autumn sky and half see-through; the far (small) ones fainter still.
      Rgba col = Mix(Mix(Hex(0xe8641e), Hex(0xffc23a), r), Hex(0xf2d6b0), layer == 0 ? 0.35f : 0.55f);
      col = WithAlpha(col, layer == 0 ? 0.5f : 0.4f);
      float size = layer == 0 ? 9 + 5 * r : 4 + 2 * r;
      Tiled(y, 30, [&](float yy) { DrawDriftingLeaf(cv, {x, yy}, size, 6.28f * r, col); });
    } else if (layer == 0) {
      Rgba col = setting == 0 ? Hex(0xffffff, 0.6f) : Hex(0xd8c8e8, 0.5f);
      Tiled(y, 60, [&](float yy) { Cloud(cv, {x, yy}, 22 + 14 * r, col); });
    } else if (setting == 0) {
      // Floating spores.
      Tiled(y, 10, [&](float yy) {
        Fill(cv, ArtXform::At(x, yy, 1), {-6, -6, 6, 6}, [r](P p) { return SdCircle(p, {0, 0}, 2.5f + 2 * r); },
             Hex(0xf8ffd0, 0.55f));
      });
    } else {
      // Distant lit windows drifting past: small warm squares in pairs.
      Tiled(y, 16, [&](float yy) {
        for (int w = 0; w < 2; ++w)
          Fill(cv, ArtXform::At(x + float(w) * 9, yy, 1), {-5, -6, 5, 6},
               [](P p) { return SdRoundRect(p, {0, 0}, 3, 4, 1); }, Hex(0xffd98a, 0.4f));
      });
    }
  }
  Put(LayerSpriteName(setting, layer), cv, kBackgroundPixelsPerUnit);
}

}  // namespace

void DrawWorldArt() {
  for (int s = 0; s < kSettingCount; ++s) {
    DrawWall(s, true);
    DrawWall(s, false);
    DrawBackground(s);
    DrawLayer(s, 0);
    DrawLayer(s, 1);
  }
}

}  // namespace gelmo::art
// clang-format on
