// The drawing core behind every procedural sprite.
//
// Shapes are signed-distance functions in a local coordinate frame (x right, y up, in whatever
// unit the artist likes); an `ArtXform` maps that frame onto the canvas pixels, so the same
// drawing code can be squashed, stretched, mirrored or rotated per animation frame without
// re-rasterising from a bitmap. Coverage is taken from the distance (half a pixel either side of
// the edge), which gives clean antialiasing at any scale.
//
// A canvas keeps premultiplied float RGBA, so layering many soft edges never darkens fringes, and
// converts once to the registry's straight 8-bit format at the end; pixels whose alpha rounds to
// zero come out as exactly 0.
//
// Everything here is header-inlined templates on purpose: the shape and shade functors are
// lambdas that the compiler folds into the pixel loop (no std::function, no allocation), and each
// shape is evaluated only over its own bounding box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sprite.hpp"

namespace gelmo::art {

constexpr float kPi = 3.14159265358979f;

struct P {
  float x = 0, y = 0;
};
inline P operator+(P a, P b) {
  return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, float s) {
  return {a.x * s, a.y * s};
}
inline float Dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
inline float Len(P a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}
inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// f < 1 darkens towards black, f > 1 lightens towards white; alpha kept.
inline Rgba Tone(Rgba c, float f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  float t = std::min(f - 1, 1.0f);
  return {Lerp(c.r, 1, t), Lerp(c.g, 1, t), Lerp(c.b, 1, t), c.a};
}
inline Rgba WithAlpha(Rgba c, float a) {
  return {c.r, c.g, c.b, a};
}

// Pixel-space box, end exclusive.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Local-space rectangle.
struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Canvas {
 public:
  Canvas(int width, int height) : _w(width), _h(height), _px(size_t(width) * height * 4, 0.0f) {}
  int Width() const { return _w; }
  int Height() const { return _h; }

  // Source-over with coverage; c is straight alpha.
  void Blend(int x, int y, Rgba c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    float* p = &_px[(size_t(y) * _w + x) * 4];
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
  }
  // Multiplies the existing alpha (used to punch soft holes).
  void Erase(int x, int y, float amount) {
    float* p = &_px[(size_t(y) * _w + x) * 4];
    float k = 1 - Clamp01(amount);
    p[0] *= k;
    p[1] *= k;
    p[2] *= k;
    p[3] *= k;
  }
  float AlphaAt(int x, int y) const { return _px[(size_t(y) * _w + x) * 4 + 3]; }

  Image ToImage() const {
    Image img(_w, _h);
    for (size_t i = 0, n = size_t(_w) * _h; i < n; ++i) {
      const float* p = &_px[i * 4];
      int a = int(p[3] * 255.0f + 0.5f);
      if (a <= 0) continue;  // stays exactly 0
      if (a > 255) a = 255;
      float inv = 1.0f / p[3];
      auto ch = [&](float v) { return uint8_t(std::clamp(int(v * inv * 255.0f + 0.5f), 0, 255)); };
      img.pixels[i] = PackRGBA(ch(p[0]), ch(p[1]), ch(p[2]), uint8_t(a));
    }
    return img;
  }

  Box Clip(Box b) const {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, _w), std::min(b.y1, _h)};
  }

 private:
  int _w, _h;
  std::vector<float> _px;
};

// Local frame -> pixels. Local y points up, pixel y points down.
struct ArtXform {
  float ox = 0, oy = 0;  // pixel position of the local origin
  float sx = 1, sy = 1;  // pixels per local unit (negative sx mirrors)
  float c = 1, s = 0;    // rotation (cos, sin), counter-clockwise in the local frame

  static ArtXform At(float ox, float oy, float scale) { return {ox, oy, scale, scale, 1, 0}; }
  ArtXform Scaled(float kx, float ky) const { return {ox, oy, sx * kx, sy * ky, c, s}; }
  ArtXform Rotated(float radians) const {
    float nc = std::cos(radians), ns = std::sin(radians);
    return {ox, oy, sx, sy, c * nc - s * ns, s * nc + c * ns};
  }
  P ToPixel(P l) const {
    float x = l.x * sx, y = l.y * sy;
    return {ox + x * c - y * s, oy - (x * s + y * c)};
  }
  P ToLocal(float px, float py) const {
    float x = px - ox, y = oy - py;
    return {(x * c + y * s) / sx, (-x * s + y * c) / sy};
  }
  float PxPerUnit() const { return std::min(std::fabs(sx), std::fabs(sy)); }
  Box PixelBox(Rect r, float marginPx) const {
    P q[4] = {ToPixel({r.x0, r.y0}), ToPixel({r.x1, r.y0}), ToPixel({r.x0, r.y1}), ToPixel({r.x1, r.y1})};
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const P& p : q) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {int(std::floor(x0 - marginPx)), int(std::floor(y0 - marginPx)), int(std::ceil(x1 + marginPx)),
            int(std::ceil(y1 + marginPx))};
  }
};

// ---- signed distances (negative inside), local units ------------------------------------------

inline float SdCircle(P p, P c, float r) {
  return Len(p - c) - r;
}
// Cheap ellipse: exact on the axes, close enough elsewhere for moderate eccentricity.
inline float SdEllipse(P p, P c, float rx, float ry) {
  P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  float k = Len(q);
  return (k - 1) * std::min(rx, ry);
}
inline float SdRoundRect(P p, P c, float hx, float hy, float r) {
  float qx = std::fabs(p.x - c.x) - hx + r, qy = std::fabs(p.y - c.y) - hy + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float SdSegment(P p, P a, P b, float r) {
  P pa = p - a, ba = b - a;
  float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f));
  return Len(pa - ba * h) - r;
}
// Convex or concave simple polygon of n vertices (even-odd inside test).
inline float SdPolygon(P p, const P* v, int n) {
  float d = Dot(p - v[0], p - v[0]);
  float sign = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    float h = Clamp01(Dot(w, e) / Dot(e, e));
    P b = w - e * h;
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}
template <int N>
float SdPolygon(P p, const P (&v)[N]) {
  return SdPolygon(p, v, N);
}
inline float SdTriangle(P p, P a, P b, P c) {
  const P v[3] = {a, b, c};
  return SdPolygon(p, v);
}
inline float OpUnion(float a, float b) {
  return std::min(a, b);
}
inline float OpSubtract(float a, float b) {
  return std::max(a, -b);
}
inline float OpIntersect(float a, float b) {
  return std::max(a, b);
}
inline float OpSmoothUnion(float a, float b, float k) {
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return Lerp(b, a, h) - k * h * (1 - h);
}

// ---- rasterising ---------------------------------------------------------------------------------

// Shapes are rasterised in 8x8 tiles: the distance at a tile's centre bounds the distance of
// all its pixels (the distance functions here never overestimate), so tiles well outside the
// shape are skipped and tiles well inside it need no per-pixel distance. The 1.25 factor leaves
// room for the few slightly-stretched distances (wavy edges, squashed frames).
constexpr int kTile = 8;
constexpr float kTileReach = kTile * 0.7072f * 1.25f + 1.0f;

// Calls pixel(x, y, local, dPx, exact) for every pixel that may be covered by a shape grown by
// `growPx`; `exact` is false inside deep tiles, where dPx is only an upper bound (still < -growPx).
template <class Sdf, class Pixel>
void RasterTiles(Canvas& cv, const ArtXform& xf, Rect bounds, float growPx, const Sdf& sdf,
                 const Pixel& pixel) {
  Box b = cv.Clip(xf.PixelBox(bounds, growPx + 2));
  float ppu = xf.PxPerUnit();
  for (int ty = b.y0; ty < b.y1; ty += kTile) {
    for (int tx = b.x0; tx < b.x1; tx += kTile) {
      int x1 = std::min(tx + kTile, b.x1), y1 = std::min(ty + kTile, b.y1);
      float dc = sdf(xf.ToLocal(tx + kTile * 0.5f, ty + kTile * 0.5f)) * ppu;
      if (dc - growPx > kTileReach) continue;
      bool deep = dc + kTileReach < -growPx - 1;
      for (int y = ty; y < y1; ++y)
        for (int x = tx; x < x1; ++x) {
          P l = xf.ToLocal(x + 0.5f, y + 0.5f);
          if (deep) pixel(x, y, l, dc + kTileReach, false);
          else pixel(x, y, l, sdf(l) * ppu, true);
        }
    }
  }
}

// Fills `sdf` (local units) with colour `shade(localPoint, distancePx)` over the pixel box of
// `bounds`. Coverage ramps over one pixel around the edge.
template <class Sdf, class Shade>
void FillShape(Canvas& cv, const ArtXform& xf, Rect bounds, const Sdf& sdf, const Shade& shade) {
  RasterTiles(cv, xf, bounds, 0, sdf, [&](int x, int y, P l, float d, bool) {
    if (d >= 0.5f) return;
    cv.Blend(x, y, shade(l, d), d <= -0.5f ? 1.0f : 0.5f - d);
  });
}

template <class Sdf>
void Fill(Canvas& cv, const ArtXform& xf, Rect bounds, const Sdf& sdf, Rgba c) {
  FillShape(cv, xf, bounds, sdf, [c](P, float) { return c; });
}

// A filled shape with a bold outline of `linePx` pixels grown outward, in a single pass.
template <class Sdf, class Shade>
void DrawOutlinedShaded(Canvas& cv, const ArtXform& xf, Rect bounds, const Sdf& sdf, float linePx, Rgba line,
                        const Shade& shade) {
  RasterTiles(cv, xf, bounds, linePx, sdf, [&](int x, int y, P l, float d, bool) {
    float outer = d - linePx;
    if (outer >= 0.5f) return;
    float cov = outer <= -0.5f ? 1.0f : 0.5f - outer;
    float inner = Clamp01(0.5f - d);
    Rgba c = inner > 0 ? Mix(line, shade(l, d), inner) : line;
    cv.Blend(x, y, c, cov);
  });
}

template <class Sdf>
void DrawOutlined(Canvas& cv, const ArtXform& xf, Rect bounds, const Sdf& sdf, float linePx, Rgba line,
                  Rgba fill) {
  DrawOutlinedShaded(cv, xf, bounds, sdf, linePx, line, [fill](P, float) { return fill; });
}

// Makes the existing pixels inside `sdf` transparent (soft edge).
template <class Sdf>
void EraseShape(Canvas& cv, const ArtXform& xf, Rect bounds, const Sdf& sdf) {
  Box b = cv.Clip(xf.PixelBox(bounds, 2));
  float ppu = xf.PxPerUnit();
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float d = sdf(xf.ToLocal(x + 0.5f, y + 0.5f)) * ppu;
      if (d < 0.5f) cv.Erase(x, y, d <= -0.5f ? 1.0f : 0.5f - d);
    }
}

// ---- noise (integer hash, periodic where asked) ---------------------------------------------------

inline uint32_t Hash3(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9e3779b9u + 0x7f4a7c15u;
  for (uint32_t v : {uint32_t(x), uint32_t(y)}) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
  }
  return h;
}
inline float Hash01(int x, int y, uint32_t seed) {
  return float(Hash3(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Value noise on a lattice of `cell` pixels that wraps every `periodY` lattice rows, so textures
// built from it tile vertically without a seam.
inline float ValueNoise(float x, float y, float cell, int periodY, uint32_t seed) {
  float fx = x / cell, fy = y / cell;
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto wrap = [periodY](int v) { return periodY > 0 ? ((v % periodY) + periodY) % periodY : v; };
  int y0 = wrap(iy), y1 = wrap(iy + 1);
  float a = Hash01(ix, y0, seed), b = Hash01(ix + 1, y0, seed);
  float c = Hash01(ix, y1, seed), d = Hash01(ix + 1, y1, seed);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

}  // namespace gelmo::art
