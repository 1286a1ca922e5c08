/*
 * Stateless arithmetic in two chains. A window size gives the viewport rectangle, which then gives
 * the logical scale and turns window points into screen points. For drawing, a linear map is split
 * into angle, scales and flips, and PlaceSprite combines those with a WorldView into a destination
 * rect and rotation centre. World coordinates count y upwards and SDL rects downwards, so y and
 * angles change sign on the way.
 */
#include "platform/sdl/sdl_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace gelmo {

PixelRect GameViewport(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  double aspect = double(windowWidth) / double(windowHeight);
  int w = windowWidth, h = windowHeight;
  if (aspect > kMaxScreenAspect) {
    // A 1920x1080 window gives w = 810 and bars 555 wide. The 1e-9 keeps a product just under a
    // whole number from losing a pixel to floor.
    w = std::max(1, int(std::floor(double(windowHeight) * kMaxScreenAspect + 1e-9)));
  } else if (aspect < kMinScreenAspect) {
    h = std::max(1, int(std::floor(double(windowWidth) / kMinScreenAspect + 1e-9)));
  }
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

LogicalScreen LogicalScreenFor(const PixelRect& viewport) {
  LogicalScreen l;
  if (viewport.w <= 0 || viewport.h <= 0) return l;
  l.scale = kLogicalScreenHeight / float(viewport.h);
  l.h = int(kLogicalScreenHeight);
  l.w = int(std::lround(float(viewport.w) * l.scale));
  return l;
}

Vector2 WindowToScreen(const PixelRect& viewport, float windowX, float windowY) {
  float x = std::clamp(windowX - float(viewport.x), 0.0f, float(viewport.w));
  float y = std::clamp(windowY - float(viewport.y), 0.0f, float(viewport.h));
  // Both clamps include the far edge, so x can equal viewport.w and y viewport.h.
  return {x, float(viewport.h) - y};
}

SpriteOrientation DecomposeLinearMap(float a, float b, float c, float d) {
  SpriteOrientation o;
  if (b == 0 && c == 0 && a > 0 && d > 0) {
    // The common case of an unrotated sprite, without the trigonometry.
    o.scaleX = a;
    o.scaleY = d;
    return o;
  }
  float det = a * d - b * c;
  float sx = std::sqrt(a * a + b * b);
  if (sx < 1e-12f) {
    // Degenerate x axis: read the angle from the y axis instead.
    float sy = std::sqrt(c * c + d * d);
    o.scaleX = 0;
    o.scaleY = sy;
    o.angleDegrees = sy > 1e-12f ? float(std::atan2(-c, d) * 180.0 / M_PI) : 0.0f;
    return o;
  }
  constexpr double kDeg = 180.0 / M_PI;
  if (det >= 0) {
    o.angleDegrees = float(std::atan2(b, a) * kDeg);
    o.scaleX = sx;
    // The determinant over the x axis length is the y axis's extent perpendicular to x, which
    // leaves any shear out.
    o.scaleY = det / sx;
  } else {
    // Two readings: flip x (the x axis points against the rotation) or flip y.
    double angleFlipX = std::atan2(-b, -a) * kDeg;
    double angleFlipY = std::atan2(b, a) * kDeg;
    o.scaleX = sx;
    o.scaleY = -det / sx;
    // For a = -1, d = 1 the angles are 0 and 180, so flipX wins. The margin sends near ties, such
    // as 90 against -90, to flipY.
    if (std::fabs(angleFlipX) < std::fabs(angleFlipY) - 1e-4) {
      o.flipX = true;
      o.angleDegrees = float(angleFlipX);
    } else {
      o.flipY = true;
      o.angleDegrees = float(angleFlipY);
    }
  }
  // Float noise from a rotation that should be none would cost the fast path.
  if (std::fabs(o.angleDegrees) < 1e-3f) o.angleDegrees = 0;
  return o;
}

WorldView WorldView::For(int screenWidth, int screenHeight, float cameraX, float cameraY, float halfHeight) {
  WorldView v;
  v.screenWidth = screenWidth;
  v.screenHeight = screenHeight;
  v.cameraX = cameraX;
  v.cameraY = cameraY;
  // 960 pixels over a half height of 5 give 96; a zero or negative half height falls back to 1
  // instead of dividing.
  v.pixelsPerUnit = halfHeight > 1e-6f ? float(screenHeight) / (2.0f * halfHeight) : 1.0f;
  return v;
}

SpritePlacement PlaceSprite(const WorldView& view, float worldX, float worldY, const SpriteOrientation& o,
                            int pictureWidth, int pictureHeight, float spritePixelsPerUnit, Vector2 pivot) {
  SpritePlacement p;
  float k = view.pixelsPerUnit / (spritePixelsPerUnit > 0 ? spritePixelsPerUnit : 1.0f);
  p.w = float(pictureWidth) * o.scaleX * k;
  p.h = float(pictureHeight) * o.scaleY * k;
  // The pivot, measured from the rect's top-left after SDL flips the picture inside it.
  float u = o.flipX ? 1.0f - pivot.x : pivot.x;
  float v = o.flipY ? 1.0f - pivot.y : pivot.y;
  // A pivot.x of 0.25 on a flipped picture 100 wide lies at 75.
  p.centerX = u * p.w;
  p.centerY = (1.0f - v) * p.h;
  p.x = view.PixelX(worldX) - p.centerX;
  p.y = view.PixelY(worldY) - p.centerY;
  p.angle = -double(o.angleDegrees);
  p.flipX = o.flipX;
  p.flipY = o.flipY;
  p.plain = !o.rotated() && !o.flipX && !o.flipY;
  return p;
}

}  // namespace gelmo
