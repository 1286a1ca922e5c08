#include "platform/sdl/frame_plan.hpp"

#include <algorithm>
#include <cmath>

namespace gelmo {
namespace {

uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Edges of a rect snapped to whole pixels, so that tiles which meet in the world meet on screen.
struct SnappedRect {
  int x0, y0, x1, y1;
  static SnappedRect Of(float x, float y, float w, float h) {
    return {int(std::lround(x)), int(std::lround(y)), int(std::lround(x + w)), int(std::lround(y + h))};
  }
  // A UI rect cut to whole pixels the way SDL places a float rect.
  static SnappedRect Cut(float x, float top, float w, float h) {
    return {int(x), int(top), int(x) + int(w), int(top) + int(h)};
  }
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  bool Misses(int viewW, int viewH) const {
    return x1 <= 0 || y1 <= 0 || x0 >= viewW || y0 >= viewH || x1 <= x0 || y1 <= y0;
  }
};

PixelRect BoundsOf(const PlanRect& r, int margin) {
  const int x0 = int(std::floor(r.x)) - margin, y0 = int(std::floor(r.y)) - margin;
  const int x1 = int(std::ceil(r.x + r.w)) + margin, y1 = int(std::ceil(r.y + r.h)) + margin;
  return {x0, y0, x1 - x0, y1 - y0};
}

// The UI's logical pixels to the screen's.
float UiScale(const RenderFrame& frame, int h) {
  return frame.screenHeight > 0 ? float(h) / float(frame.screenHeight) : 1.0f;
}

SnappedRect UiRect(const UiDraw& d, float k, int screenH) {
  const float x = d.x * k, w = d.w * k, h = d.h * k, top = float(screenH) - (d.y * k + h);
  return SnappedRect::Cut(x, top, w, h);
}

// Whether the frame's first sprite is opaque and covers the whole screen.
bool BackgroundCovered(const RenderFrame& frame, const WorldView& view, int w, int h, PictureSource& source) {
  if (!frame.hasCamera || frame.sprites.empty()) return false;
  const SpriteDraw& d = frame.sprites.front();
  PlanSprite s;
  if (!source.Sprite(d.sprite, s) || !s.opaque || ToByte(d.color.a) != 255) return false;
  SpriteOrientation o = DecomposeLinearMap(d.a, d.b, d.c, d.d);
  if (o.rotated()) return false;
  SpritePlacement p = PlaceSprite(view, d.x, d.y, o, s.width, s.height, s.pixelsPerUnit, s.pivot);
  SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
  // A pixel to spare: a draw that falls back to SDL's own scaling may truncate an edge.
  return r.x0 <= -1 && r.y0 <= -1 && r.x1 >= w + 1 && r.y1 >= h + 1;
}

// The picture a sprite asks for where it stands (`at`), or anywhere (null: its nearer whole
// size, and a small one's mirror image as well).
void Want(SpriteId id, float a, float b, float c, float d, const float* at, const WorldView& view, int viewW,
          int viewH, PictureSource& source, std::vector<WantedPicture>& out) {
  PlanSprite s;
  if (!source.Sprite(id, s)) return;
  SpriteOrientation o = DecomposeLinearMap(a, b, c, d);
  SpritePlacement p =
      PlaceSprite(view, at ? at[0] : 0, at ? at[1] : 0, o, s.width, s.height, s.pixelsPerUnit, s.pivot);
  if (p.w <= 0 || p.h <= 0) return;
  if (o.rotated()) {
    out.push_back({id, int(std::lround(p.w)), int(std::lround(p.h)), false, false, true});
  } else if (at) {
    SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
    if (!r.Misses(viewW, viewH)) out.push_back({id, r.w(), r.h(), p.flipX, p.flipY});
  } else {
    // The nearer whole size, as the scene holds it; its snapped edges may later give it the
    // other whole size next to a fractional one, which this picture serves too. A small sprite
    // (the gelmo, a spike, a bullet) turns to face either wall: its mirror image is made as
    // well. A large one seen mirrored is made on first use (drawn from its own picture
    // meanwhile): the backgrounds and walls never are, and their mirror images would take
    // several times the memory.
    const int w = int(std::lround(p.w)), h = int(std::lround(p.h));
    out.push_back({id, w, h, p.flipX, p.flipY});
    if (size_t(w) * size_t(h) <= FramePlan::kMirroredAheadPixels)
      out.push_back({id, w, h, !p.flipX, p.flipY});
  }
}

}  // namespace

uint32_t PackTint(const Color& c) {
  return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 |
         uint32_t(ToByte(c.a)) << 24;
}

bool Meet(const PixelRect& a, const PixelRect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool CoversScreen(const PlannedDraw& d, int w, int h) {
  switch (d.kind) {
    case PlannedDraw::Kind::Fill:
      return !d.blend && d.dst.x <= 0 && d.dst.y <= 0 && d.dst.x + d.dst.w >= float(w) &&
             d.dst.y + d.dst.h >= float(h);
    case PlannedDraw::Kind::Picture:
    case PlannedDraw::Kind::Tile:
      return d.opaque && !d.banded && (d.tint >> 24) == 0xffu && d.x <= 0 && d.y <= 0 &&
             d.x + d.pictureW >= w && d.y + d.pictureH >= h;
    default: return false;
  }
}

void DropCovered(std::vector<PlannedDraw>& draws, int w, int h) {
  // Whatever lies under an opaque draw over the whole screen (a card, a panel, the sky) cannot
  // show: it is not drawn at all.
  for (size_t n = draws.size(); n-- > 1;)
    if (CoversScreen(draws[n], w, h)) {
      draws.erase(draws.begin(), draws.begin() + std::ptrdiff_t(n));
      return;
    }
}

void FramePlan::Make(const RenderFrame& frame, const WorldView& view, int w, int h, PictureSource& source) {
  _draws.clear();
  if (!BackgroundCovered(frame, view, w, h, source)) {
    const Color bg = frame.hasCamera ? frame.background : Color{0, 0, 0, 1};
    PlannedDraw d;
    d.tint = PackTint({bg.r, bg.g, bg.b, 1});
    d.dst = {0, 0, float(w), float(h)};
    d.bounds = {0, 0, w, h};
    _draws.push_back(d);
  }
  if (frame.hasCamera) Sprites(frame, view, w, h, source);
  Ui(frame, w, h, source);
  DropCovered(_draws, w, h);
}

void FramePlan::Copy(PlannedDraw::Kind kind, uint64_t key, const PlanPicture& p, uint32_t tint, int x, int y,
                     int w, int h) {
  PlannedDraw d;
  d.kind = kind;
  d.key = key;
  d.what = p.handle;
  d.tint = tint;
  d.x = x;
  d.y = y;
  d.w = w;
  d.h = h;
  // A picture a pixel over its rect overlaps; one a pixel short may have its edge copied again.
  d.bounds = {x, y, std::max(w, p.width), std::max(h, p.height)};
  d.banded = p.banded;
  d.firstBand = p.firstBand;
  d.bandCount = p.bandCount;
  d.pictureW = p.width;
  d.pictureH = p.height;
  d.opaque = p.opaque;
  _draws.push_back(d);
}

void FramePlan::NoteScaled(SpriteId id, const PlanRect& dst) {
  if (double(dst.w) * double(dst.h) <= double(kMostScaledPixels)) return;
  ++_largeScaledDraws;
  _lastLargeScaled = id;
}

void FramePlan::Sprites(const RenderFrame& frame, const WorldView& view, int viewW, int viewH,
                        PictureSource& source) {
  const float fw = float(viewW), fh = float(viewH);
  for (const SpriteDraw& d : frame.sprites) {
    PlanSprite s;
    if (!source.Sprite(d.sprite, s)) continue;
    SpriteOrientation o = DecomposeLinearMap(d.a, d.b, d.c, d.d);
    SpritePlacement p = PlaceSprite(view, d.x, d.y, o, s.width, s.height, s.pixelsPerUnit, s.pivot);
    if (p.w <= 0 || p.h <= 0) continue;
    const uint32_t tint = PackTint(d.color);
    const uint8_t flip = uint8_t((p.flipX ? PlannedDraw::kFlipX : 0) | (p.flipY ? PlannedDraw::kFlipY : 0));
    PlanPicture t;
    if (!o.rotated()) {
      SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
      if (r.Misses(viewW, viewH)) continue;
      if (source.Picture(d.sprite, r.w(), r.h(), p.flipX, p.flipY, t)) {
        Copy(PlannedDraw::Kind::Tile, d.sprite, t, tint, r.x0, r.y0, r.w(), r.h());
        continue;
      }
      if (!source.Base(d.sprite, t)) continue;
      PlannedDraw u;
      u.kind = PlannedDraw::Kind::Scaled;
      u.key = d.sprite;
      u.what = t.handle;
      u.tint = tint;
      u.plain = p.plain;
      u.flip = flip;
      u.dst = {float(r.x0), float(r.y0), float(r.w()), float(r.h())};
      u.bounds = BoundsOf(u.dst, 1);
      NoteScaled(d.sprite, u.dst);
      _draws.push_back(u);
    } else {
      // A rotated rect stays within the circle around its centre of rotation.
      float reach = std::max(p.centerX, p.w - p.centerX) + std::max(p.centerY, p.h - p.centerY);
      float cx = p.x + p.centerX, cy = p.y + p.centerY;
      if (cx + reach < 0 || cy + reach < 0 || cx - reach > fw || cy - reach > fh) continue;
      // Turned from the picture prepared at its size, so only the turn is left to SDL.
      int w = int(std::lround(p.w)), h = int(std::lround(p.h));
      PlannedDraw u;
      u.kind = PlannedDraw::Kind::Turned;
      u.dst = {p.x, p.y, p.w, p.h};
      u.center = {p.centerX, p.centerY};
      if (w > 0 && h > 0 && source.Whole(d.sprite, w, h, t)) {
        u.center.x *= float(w) / p.w;
        u.center.y *= float(h) / p.h;
        u.dst.w = float(w);
        u.dst.h = float(h);
      } else if (!source.Base(d.sprite, t)) {
        continue;
      } else {
        NoteScaled(d.sprite, u.dst);
      }
      u.key = d.sprite;
      u.what = t.handle;
      u.tint = tint;
      u.flip = flip;
      u.angle = float(p.angle);
      // SDL smooths a turned picture's edges a pixel or so beyond them.
      u.bounds = BoundsOf({cx - reach, cy - reach, 2 * reach, 2 * reach}, 2);
      _draws.push_back(u);
    }
  }
}

void FramePlan::Ui(const RenderFrame& frame, int viewW, int viewH, PictureSource& source) {
  const float screenH = float(viewH);
  // UI arrives in logical screen pixels; draw it (and raster its text) at the real size.
  const float k = UiScale(frame, viewH);
  for (const UiDraw& logical : frame.ui) {
    UiDraw d = logical;
    d.x *= k;
    d.y *= k;
    d.w *= k;
    d.h *= k;
    d.fontSize *= k;
    // UI rects arrive with a bottom-left origin; the screen counts from the top.
    float top = screenH - (d.y + d.h);
    PlannedDraw u;
    if (d.kind == UiDrawKind::Image) {
      PlanRect dst{d.x, top, d.w, d.h};
      if (d.sprite == kNoSprite) {
        u.tint = PackTint(d.color);
        // At full alpha a blend gives the fill's own colour: filled without one, far faster.
        u.blend = (u.tint >> 24) != 0xffu;
        u.dst = dst;
        u.bounds = BoundsOf(dst, 1);
        _draws.push_back(u);
        continue;
      }
      PlanSprite s;
      if (!source.Sprite(d.sprite, s)) continue;
      // Cut to whole pixels the way SDL places a float rect, so the UI sits where it always did.
      SnappedRect r = SnappedRect::Cut(d.x, top, d.w, d.h);
      // Panels waiting off screen are common; SDL would still scale them in full.
      if (r.Misses(viewW, viewH)) continue;
      PlanPicture t;
      if (source.Picture(d.sprite, r.w(), r.h(), false, false, t)) {
        // UI pictures stand alone: one a pixel off is copied at its own size.
        Copy(PlannedDraw::Kind::Picture, d.sprite, t, PackTint(d.color), r.x0, r.y0, r.w(), r.h());
        continue;
      }
      if (!source.Base(d.sprite, t)) continue;
      u.kind = PlannedDraw::Kind::Scaled;
      u.key = d.sprite;
      u.what = t.handle;
      u.tint = PackTint(d.color);
      u.plain = true;
      u.dst = dst;
      u.bounds = BoundsOf(dst, 1);
      NoteScaled(d.sprite, dst);
      _draws.push_back(u);
    } else {
      PlanLabel e;
      if (!source.Label(d, e)) continue;
      float w = float(e.width), h = float(e.height);
      float x = d.align == TextAlign::Left    ? d.x
                : d.align == TextAlign::Right ? d.x + d.w - w
                                              : d.x + (d.w - w) * 0.5f;
      float y = top + (d.h - h) * 0.5f;
      // The colours are in the glyphs; only the label's alpha is applied.
      const float o = float(e.outlineWidth);
      u.kind = PlannedDraw::Kind::Text;
      u.key = d.textKey;
      u.what = e.handle;
      u.revision = e.revision;
      u.tint = uint32_t(ToByte(d.color.a)) << 24;
      u.dst = {std::round(x) - o, std::round(y) - o, float(e.drawnWidth), float(e.drawnHeight)};
      u.bounds = BoundsOf(u.dst, 1);
      _draws.push_back(u);
    }
  }
}

void FramePlan::PicturesDrawn(const RenderFrame& frame, const WorldView& view, int w, int h,
                              PictureSource& source, std::vector<WantedPicture>& out) {
  // Where it stands is known for what this frame draws: exactly the picture it will ask for.
  if (frame.hasCamera)
    for (const SpriteDraw& d : frame.sprites) {
      const float at[2] = {d.x, d.y};
      Want(d.sprite, d.a, d.b, d.c, d.d, at, view, w, h, source, out);
    }
  const float k = UiScale(frame, h);
  for (const UiDraw& d : frame.ui) {
    if (d.kind != UiDrawKind::Image || d.sprite == kNoSprite) continue;
    SnappedRect r = UiRect(d, k, h);
    out.push_back({d.sprite, r.w(), r.h(), false, false});
  }
}

void FramePlan::PicturesLater(const RenderFrame& frame, const std::vector<SpriteUse>& sceneSprites,
                              const WorldView& view, int w, int h, PictureSource& source,
                              std::vector<WantedPicture>& out) {
  if (frame.hasCamera)
    for (const SpriteUse& u : sceneSprites)
      Want(u.sprite, u.a, u.b, u.c, u.d, nullptr, view, w, h, source, out);
  // The UI's pictures that are not shown yet (a panel that slides in, a popup), at the size
  // they will have.
  const float k = UiScale(frame, h);
  for (const UiDraw& d : frame.sceneUi) {
    if (d.sprite == kNoSprite) continue;
    SnappedRect r = UiRect(d, k, h);
    if (r.w() > 0 && r.h() > 0) out.push_back({d.sprite, r.w(), r.h(), false, false});
  }
}

bool KeptFrame::Same(const RenderFrame& frame) const {
  if (!_valid) return false;
  const RenderFrame& k = _kept;
  return frame.screenWidth == k.screenWidth && frame.screenHeight == k.screenHeight &&
         frame.hasCamera == k.hasCamera && frame.cameraX == k.cameraX && frame.cameraY == k.cameraY &&
         frame.halfHeight == k.halfHeight && frame.background == k.background && frame.sprites == k.sprites &&
         frame.ui == k.ui;
}

void KeptFrame::Keep(const RenderFrame& frame) {
  _kept.screenWidth = frame.screenWidth;
  _kept.screenHeight = frame.screenHeight;
  _kept.hasCamera = frame.hasCamera;
  _kept.cameraX = frame.cameraX;
  _kept.cameraY = frame.cameraY;
  _kept.halfHeight = frame.halfHeight;
  _kept.background = frame.background;
  _kept.sprites.assign(frame.sprites.begin(), frame.sprites.end());
  _kept.ui.assign(frame.ui.begin(), frame.ui.end());
  _valid = true;
}

}  // namespace gelmo
