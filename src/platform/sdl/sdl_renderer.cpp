#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.hpp"
#include "platform/sdl/pixel_blend.hpp"
#include "platform/sdl/sdl_memory.hpp"

namespace gelmo {
namespace {

uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

uint32_t PackTint(const Color& c) {
  return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 |
         uint32_t(ToByte(c.a)) << 24;
}

// Edges of a rect snapped to whole pixels, so that tiles which meet in the world meet on screen.
struct SnappedRect {
  int x0, y0, x1, y1;
  static SnappedRect Of(float x, float y, float w, float h) {
    return {int(std::lround(x)), int(std::lround(y)), int(std::lround(x + w)), int(std::lround(y + h))};
  }
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  bool Misses(int viewW, int viewH) const {
    return x1 <= 0 || y1 <= 0 || x0 >= viewW || y0 >= viewH || x1 <= x0 || y1 <= y0;
  }
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath, WorkerPool* pool)
    : _renderer(renderer),
      _pool(pool ? *pool : WorkerPool::Shared()),
      _sprites(renderer, _pool),
      _text(renderer, std::move(fontPath), _pool) {
  SDL_RendererInfo info;
  _keepsPixels = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL's software renderer draws into the window's surface, which the bands can go into too,
  // and which keeps what was drawn into it: only what changed needs drawing.
  _ownBlending = _keepsPixels;
  _drawOnlyChanges = _keepsPixels;
  _ownComposing = _keepsPixels;
}

SDL_Surface* SdlRenderer::BlendTarget() const {
  if (!_ownBlending) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(_renderer);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  return s && s->format->format == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
}

bool SdlRenderer::StillShown(const RenderFrame& frame, bool toTarget) const {
  if (!_keptValid || !(toTarget || _keepsPixels)) return false;
  const RenderFrame& k = _kept;
  return frame.screenWidth == k.screenWidth && frame.screenHeight == k.screenHeight &&
         frame.hasCamera == k.hasCamera && frame.cameraX == k.cameraX && frame.cameraY == k.cameraY &&
         frame.halfHeight == k.halfHeight && frame.background == k.background && frame.sprites == k.sprites &&
         frame.ui == k.ui;
}

void SdlRenderer::Keep(const RenderFrame& frame) {
  _kept.screenWidth = frame.screenWidth;
  _kept.screenHeight = frame.screenHeight;
  _kept.hasCamera = frame.hasCamera;
  _kept.cameraX = frame.cameraX;
  _kept.cameraY = frame.cameraY;
  _kept.halfHeight = frame.halfHeight;
  _kept.background = frame.background;
  // Both keep their storage: no allocation once they have grown to a screen's worth.
  _kept.sprites.assign(frame.sprites.begin(), frame.sprites.end());
  _kept.ui.assign(frame.ui.begin(), frame.ui.end());
  _keptValid = true;
}

void SdlRenderer::Tint(Picture& t, uint32_t tint) {
  if (tint != t.tint) {
    t.tint = tint;
    SDL_SetTextureColorMod(t.texture, uint8_t(tint), uint8_t(tint >> 8), uint8_t(tint >> 16));
    SDL_SetTextureAlphaMod(t.texture, uint8_t(tint >> 24));
  }
  // An opaque picture at full alpha looks the same copied as blended, and copies far faster.
  bool blending = !t.opaque || (tint >> 24) != 0xffu;
  if (blending != t.blending) {
    t.blending = blending;
    SDL_SetTextureBlendMode(t.texture, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
}

void SdlRenderer::Copy(Picture& t, int x, int y) {
  if (!t.banded && t.core.w > 0 && t.blending && (t.tint >> 24) == 0xffu) {
    // The opaque middle is copied, only the rim around it is blended: the same pixels, and a
    // blit without blending costs a fraction of one with it.
    const SDL_Rect& c = t.core;
    const SDL_Rect parts[] = {{0, 0, t.width, c.y},
                              {0, c.y + c.h, t.width, t.height - c.y - c.h},
                              {0, c.y, c.x, c.h},
                              {c.x + c.w, c.y, t.width - c.x - c.w, c.h}};
    for (const SDL_Rect& p : parts) {
      if (p.w <= 0 || p.h <= 0) continue;
      SDL_Rect dst{x + p.x, y + p.y, p.w, p.h};
      SDL_RenderCopy(_renderer, t.texture, &p, &dst);
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_Rect dst{x + c.x, y + c.y, c.w, c.h};
    SDL_RenderCopy(_renderer, t.texture, &c, &dst);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return;
  }
  if (!t.banded) {
    SDL_Rect dst{x, y, t.width, t.height};
    SDL_RenderCopy(_renderer, t.texture, nullptr, &dst);
    return;
  }
  if (_blendTarget && t.tint == 0xffffffffu && BlendBands(t, x, y)) return;
  const auto& bands = _sprites.bands();
  for (uint32_t i = t.firstBand, end = t.firstBand + t.bandCount; i < end; ++i) {
    const SdlSpriteCache::Band& b = bands[i];
    SDL_Rect dst{x + b.rect.x, y + b.rect.y, b.rect.w, b.rect.h};
    if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= _viewport.w || dst.y >= _viewport.h) continue;
    SDL_Rect from{b.fromX, b.fromY, b.rect.w, b.rect.h};
    SDL_RenderCopy(_renderer, t.texture, &from, &dst);
  }
}

bool SdlRenderer::BlendBands(const Picture& t, int x, int y) {
  // The packed bands are read from the picture's own texture, which SDL's software renderer keeps
  // as plain memory (a streaming texture, locked for it).
  uint32_t format = 0;
  int access = 0;
  if (SDL_QueryTexture(t.texture, &format, &access, nullptr, nullptr) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  // What SDL has queued is drawn first: the bands go over it.
  SDL_RenderFlush(_renderer);
  SDL_Surface* out = _blendTarget;
  const bool lock = SDL_MUSTLOCK(out);
  if (lock && SDL_LockSurface(out) != 0) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) {
    if (lock) SDL_UnlockSurface(out);
    return false;
  }
  ComposeTarget target;
  if (TargetIn(out, target))
    BlendBandsInto(target, _sprites.bands(), t.firstBand, t.bandCount, static_cast<const uint32_t*>(pixels),
                   pitch / 4, x, y, _clipping ? _clip : SDL_Rect{0, 0, _viewport.w, _viewport.h});
  SDL_UnlockTexture(t.texture);
  if (lock) SDL_UnlockSurface(out);
  ++_ownBlends;
  return true;
}

bool SdlRenderer::BlendFill(const Drawn& d) {
  SDL_Surface* out = _blendTarget;
  if (!out) return false;
  // What SDL is queued to draw goes first: the fill goes over it.
  SDL_RenderFlush(_renderer);
  const bool lock = SDL_MUSTLOCK(out);
  if (lock && SDL_LockSurface(out) != 0) return false;
  ComposeTarget target;
  // The rect SDL's software renderer makes of the float one: each value cut toward zero, at
  // least a pixel each way; then cut to the clip, the screen and the surface.
  const SDL_Rect rect{int(d.dst.x), int(d.dst.y), std::max(int(d.dst.w), 1), std::max(int(d.dst.h), 1)};
  const SDL_Rect clip = _clipping ? _clip : SDL_Rect{0, 0, _viewport.w, _viewport.h};
  SDL_Rect within, cut;
  if (TargetIn(out, target)) {
    const SDL_Rect surface{0, 0, target.w, target.h};
    if (SDL_IntersectRect(&clip, &surface, &within) && SDL_IntersectRect(&rect, &within, &cut))
      for (int y = cut.y; y < cut.y + cut.h; ++y)
        BlendFillRow(target.origin + size_t(y) * target.pitch + size_t(cut.x), cut.w, d.tint);
  }
  if (lock) SDL_UnlockSurface(out);
  ++_ownBlends;
  return true;
}

bool SdlRenderer::TargetIn(SDL_Surface* out, ComposeTarget& target) const {
  // The game's screen in the surface, cut to it (a surface a resize left smaller).
  if (_viewport.x < 0 || _viewport.y < 0 || _viewport.x >= out->w || _viewport.y >= out->h) return false;
  target.pitch = size_t(out->pitch / 4);
  target.origin =
      static_cast<uint32_t*>(out->pixels) + size_t(_viewport.y) * target.pitch + size_t(_viewport.x);
  target.w = std::min(_viewport.w, out->w - _viewport.x);
  target.h = std::min(_viewport.h, out->h - _viewport.y);
  return true;
}

size_t SdlRenderer::OwnLead(SDL_Surface* out) {
  _layers.clear();
  _layerLocked.clear();
  if (!_ownComposing || !out || SDL_MUSTLOCK(out)) return 0;
  size_t n = 0;
  for (; n < _ops.size(); ++n) {
    const Drawn& d = _ops[n];
    ComposedLayer src;
    bool locked = false;
    if (d.kind == Drawn::Kind::Fill && !d.blend) {
      // Composed over its bounds, which are the fill's own rect only when it is the screen.
      if (!(d.bounds.x == 0 && d.bounds.y == 0 && d.bounds.w == _viewport.w && d.bounds.h == _viewport.h) &&
          !Covers(d))
        break;
      src.fill = SDL_MapRGB(out->format, uint8_t(d.tint), uint8_t(d.tint >> 8), uint8_t(d.tint >> 16));
    } else if ((d.kind == Drawn::Kind::Tile || d.kind == Drawn::Kind::Picture) && d.tint == 0xffffffffu) {
      Picture& t = *static_cast<Picture*>(const_cast<void*>(d.what));
      // Drawn 1:1; a tile a pixel short has its last row or column drawn once more.
      if (!t.banded && (d.w > t.width + 1 || d.h > t.height + 1)) break;
      for (size_t k = 0; k < n && !src.pixels; ++k)
        if (_ops[k].what == d.what) src = _layers[k];
      if (!src.pixels) {
        uint32_t format = 0;
        int access = 0;
        void* pixels = nullptr;
        int pitch = 0;
        const uint32_t wanted = t.opaque ? out->format->format : uint32_t(SDL_PIXELFORMAT_ARGB8888);
        if (SDL_QueryTexture(t.texture, &format, &access, nullptr, nullptr) != 0 || format != wanted ||
            access != SDL_TEXTUREACCESS_STREAMING ||
            SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0)
          break;
        src.pixels = static_cast<const uint32_t*>(pixels);
        src.pitch = pitch / 4;
        src.blend = !t.opaque;
        locked = true;
      }
      src.width = t.width;
      src.height = t.height;
      src.extend = d.kind == Drawn::Kind::Tile && (t.opaque || t.core.w > 0);
    } else {
      break;
    }
    _layers.push_back(src);
    _layerLocked.push_back(locked);
  }
  return n;
}

void SdlRenderer::ComposeOwn(const std::vector<PixelRect>* parts) {
  // SDL's queue (the bars) is drawn first; the helpers write to the surface alone meanwhile.
  SDL_RenderFlush(_renderer);
  ComposeTarget target;
  if (TargetIn(_ownSurface, target))
    _compositor.Compose(target, _ops.data(), _layers.data(), _ownLead, _sprites.bands(), parts, _pool);
  for (size_t n = 0; n < _ownLead; ++n) {
    const Drawn& d = _ops[n];
    if (d.kind == Drawn::Kind::Fill) continue;
    const Picture& t = *static_cast<const Picture*>(d.what);
    _ownBlends += t.banded;
    if (!_layerLocked[n]) continue;
    bool first = true;  // each texture unlocked once
    for (size_t k = 0; k < n && first; ++k) first = _ops[k].what != d.what;
    if (first) SDL_UnlockTexture(t.texture);
  }
  ++_framesComposedOwn;
}

SdlRenderer::Picture* SdlRenderer::PictureFor(SpriteId id, int w, int h, bool flipX, bool flipY) {
  if (Picture* t = _sprites.Ready(id, w, h, flipX, flipY)) return t;
  if (Picture* t = _sprites.Near(id, w, h, flipX, flipY)) return t;
  return _sprites.Prepared(id, w, h, flipX, flipY);
}

void SdlRenderer::CopyInto(Picture& t, int x, int y, int w, int h) {
  Copy(t, x, y);
  // Only a solid picture can be a tile whose neighbour would show through a missing row; a
  // sprite with clear surroundings (the gelmo, a spike) a pixel short looks the same.
  if (t.banded || (t.width >= w && t.height >= h) || !(t.opaque || t.core.w > 0)) return;
  // The texture holds the whole picture here; its blend mode is the picture's own again.
  const int tw = t.width, th = t.height;
  if (th < h) {
    SDL_Rect from{0, th - 1, tw, 1}, to{x, y + th, tw, 1};
    SDL_RenderCopy(_renderer, t.texture, &from, &to);
  }
  if (tw < w) {
    SDL_Rect from{tw - 1, 0, 1, th}, to{x + tw, y, 1, th};
    SDL_RenderCopy(_renderer, t.texture, &from, &to);
  }
  if (tw < w && th < h) {
    SDL_Rect from{tw - 1, th - 1, 1, 1}, to{x + tw, y + th, 1, 1};
    SDL_RenderCopy(_renderer, t.texture, &from, &to);
  }
}

SdlRenderer::~SdlRenderer() {
  if (_target) SDL_DestroyTexture(_target);
  _sprites.Clear();
  if (_keepingForLoad) SdlMemory::ReleaseKept();  // a load under way ends with the renderer
}

bool SdlRenderer::UseTarget(int w, int h) {
  if (_target && (_targetW != w || _targetH != h)) {
    SDL_DestroyTexture(_target);
    _target = nullptr;
  }
  if (!_target) {
    // In the output's format: the opaque pictures copy into it, and it into the output, as memory.
    _target = SDL_CreateTexture(_renderer, _sprites.opaqueFormat(), SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_target) {
      Log::Line(std::string("render: cannot draw at a capped size (") + SDL_GetError() +
                "); drawing at full size");
      _maxDrawnWidth = 0;
      return false;
    }
    _targetW = w;
    _targetH = h;
    _keptValid = false;
    _lastOpsShown = false;
    _pictureShown = false;
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    // Scaled up by less than two: a nearest copy stays sharp and costs a fraction of a smooth one.
    SDL_SetTextureScaleMode(_target, SDL_ScaleModeNearest);
  }
  return SDL_SetRenderTarget(_renderer, _target) == 0;
}

void SdlRenderer::Render(const RenderFrame& frame) {
  ++_frame;
  // The window lost what it showed, or has a new surface: drawn and shown whole.
  if (_windowChanged.exchange(false)) _lastOpsShown = false;
  if (_resetPending.exchange(false)) {
    _keptValid = false;
    _pictureShown = false;
    _lastOpsShown = false;
    _text.Clear();
    _spriteRevision = ~uint64_t(0);
    if (_target) SDL_DestroyTexture(_target);
    _target = nullptr;
  }
  // Past the cap the picture is drawn at the capped size and the present scales it up.
  const PixelRect window = _viewport;
  const bool capped =
      _maxDrawnWidth > 0 && window.w > _maxDrawnWidth && window.h > 0 &&
      UseTarget(_maxDrawnWidth, int(std::lround(double(window.h) * _maxDrawnWidth / window.w)));
  if (capped) _viewport = {0, 0, _targetW, _targetH};
  Draw(frame, capped);
  if (!capped) return;
  _viewport = window;
  SDL_SetRenderTarget(_renderer, nullptr);
  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(_renderer, &outW, &outH) != 0) outW = outH = 0;
  if (window.x > 0 || window.y > 0 || window.x + window.w < outW || window.y + window.h < outH) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
  }
  SDL_Rect dst{window.x, window.y, window.w, window.h};
  SDL_RenderCopy(_renderer, _target, nullptr, &dst);
}

void SdlRenderer::Draw(const RenderFrame& frame, bool toTarget) {
  _presentInParts = false;
  _presentRects.clear();
  bool prepare = frame.sceneChanged;
  if (_spriteRevision != Sprites::Revision()) {
    _sprites.Rebuild();
    _spriteRevision = Sprites::Revision();
    prepare = true;
  }
  // A frame boundary: pictures made in the background since the last frame join in. One may
  // take the place of a picture drawn from the base texture: the frame is drawn afresh then.
  const bool adopted = _sprites.Adopt() > 0;
  const bool hasScreen = _viewport.w > 0 && _viewport.h > 0;
  WorldView view = WorldView::For(_viewport.w, _viewport.h, frame.cameraX, frame.cameraY, frame.halfHeight);
  // The pictures made afresh below take the memory of those they replace, which is already the
  // program's: fresh memory faults in page by page (see sdl_memory.hpp).
  bool keeping = _keepingForLoad;
  auto clearPrepared = [&] {
    if (!keeping) SdlMemory::KeepFreedBlocks();
    keeping = true;
    _sprites.ClearPrepared();
  };
  // Prepared pictures are sized for one screen scale; another one needs them made afresh.
  if (hasScreen && ((frame.hasCamera && view.pixelsPerUnit != _preparedPixelsPerUnit) ||
                    _viewport.h != _preparedViewportH)) {
    if (frame.hasCamera) _preparedPixelsPerUnit = view.pixelsPerUnit;
    _preparedViewportH = _viewport.h;
    clearPrepared();
    prepare = true;
  }
  if (frame.sceneChanged) {
    _sceneSprites = frame.sceneSprites;
    // Pictures are made for the scene that shows them: the last scene's go before this one's
    // are made, so two scenes' worth are never held at once.
    if (hasScreen) clearPrepared();
    prepare = true;
  } else if (frame.sceneSpritesChanged) {
    // The same scene lists other pictures now: those it left behind go, the new ones are made.
    for (const SpriteUse& u : _sceneSprites) {
      bool kept = false;
      for (const SpriteUse& n : frame.sceneSprites) kept = kept || n.sprite == u.sprite;
      if (!kept) _sprites.DropPrepared(u.sprite);
    }
    _sceneSprites = frame.sceneSprites;
    prepare = true;
  }
  // The last frame's draws name pictures that may be gone: the next frame drawn is drawn whole.
  if (prepare) _lastOpsShown = false;
  if (hasScreen && prepare) PrepareScene(frame, view, toTarget);
  const float labelScale = frame.screenHeight > 0 ? float(_viewport.h) / float(frame.screenHeight) : 1.0f;
  if (hasScreen && frame.sceneChanged) {
    _text.NewScene();
    _text.PrepareAhead(frame.sceneUi, labelScale);
    // Over frames the labels it shows are rendered in the load's second frame, held as well.
    _labelsDeferred = _loadBegun && _sprites.Loading();
    if (!_labelsDeferred) _text.PrepareLabels(frame.ui, labelScale, _frame);
  }
  // A scene loaded over frames: the output goes on showing the last picture until every picture
  // the new scene's first frame draws is made, for a bounded number of frames.
  if (_sprites.Loading()) {
    // The frame that began the load has dropped the last scene's pictures and listed the new
    // one's; the next renders its labels; its first textures come after, so no frame does all
    // of it.
    const bool begun = std::exchange(_loadBegun, false);
    const bool labels = !begun && std::exchange(_labelsDeferred, false);
    if (labels) _text.PrepareLabels(frame.ui, labelScale, _frame);
    if (begun || labels || !_sprites.PrepareStep()) {
      if (_heldForLoad < kMostFramesHeldForLoad) {
        ++_heldForLoad;
        ++_framesHeldForLoad;
        _keepingForLoad = keeping;
        _keptValid = false;
        _presentInParts = _lastOpsShown;  // nothing new to show
        return;
      }
      _sprites.FinishLoad();
    }
  }
  _heldForLoad = 0;
  _keepingForLoad = false;
  if (keeping) SdlMemory::ReleaseKept();
  // A load that ended before its labels had their frame.
  if (std::exchange(_labelsDeferred, false)) _text.PrepareLabels(frame.ui, labelScale, _frame);
  // Labels the scene may show later, a few a frame once its load is over.
  if (!prepare) _text.RenderAhead(_frame);
  // A label put off last frame has its turn in a frame that is drawn.
  if (!prepare && !adopted && !_text.labelsPutOff() && StillShown(frame, toTarget)) {
    ++_framesKept;
    _presentInParts = _lastOpsShown;  // nothing new to show
    return;
  }
  _keptValid = false;

  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(_renderer, &outW, &outH) != 0) outW = outH = 0;
  // Without bars the game's screen is the whole output, and it is painted all over below.
  const bool bars = toTarget ? !hasScreen
                             : !hasScreen || _viewport.x > 0 || _viewport.y > 0 ||
                                   _viewport.x + _viewport.w < outW || _viewport.y + _viewport.h < outH;
  // The window's surface, which may be drawn only where this frame differs from the last.
  SDL_Surface* surface = !toTarget && _drawOnlyChanges ? WindowSurface() : nullptr;
  const bool surfaceKept =
      surface && _lastOpsShown && surface == _shownSurface && surface->w == _shownW && surface->h == _shownH;
  _lastOpsShown = false;
  if (!hasScreen) {
    if (bars) {
      SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
      SDL_RenderClear(_renderer);
    }
    return;
  }

  _ops.clear();
  if (!BackgroundCovered(frame, view)) {
    const Color bg = frame.hasCamera ? frame.background : Color{0, 0, 0, 1};
    Drawn d;
    d.tint = PackTint({bg.r, bg.g, bg.b, 1});
    d.dst = {0, 0, float(_viewport.w), float(_viewport.h)};
    d.bounds = {0, 0, _viewport.w, _viewport.h};
    _ops.push_back(d);
  }
  if (frame.hasCamera) PlanSprites(frame, view);
  PlanUi(frame);
  DropCovered();
  _lastDraws = _ops.size();

  // A new scene, or pictures that took the place of others, are drawn whole.
  bool inParts = surfaceKept && !prepare && !adopted;
  const std::vector<PixelRect>* parts = nullptr;
  if (inParts) {
    _damage.Reset(_viewport.w, _viewport.h);
    // The last frame's bands are still in bands(): they go only with a load, drawn whole.
    MarkChangedDraws(_lastOps, _ops, _sprites.bands(), _damage);
    inParts = _damage.MarkedShare() <= kWholeFrameAbove;
    if (inParts) parts = &_damage.Rects();  // asked for once: they are worked out afresh each time
    inParts = inParts && PartsPay(_ops, *parts, _viewport.w, _viewport.h);
    if (!inParts) parts = nullptr;
  }
  if (bars && !inParts) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
  }
  SDL_Rect vp{_viewport.x, _viewport.y, _viewport.w, _viewport.h};
  // The viewport clips as well: nothing is drawn into the bars.
  SDL_RenderSetViewport(_renderer, &vp);
  _blendTarget = toTarget ? nullptr : BlendTarget();
  // The draws at the bottom of the frame the renderer composes itself, on several threads.
  _ownSurface = _blendTarget;
  _ownLead = OwnLead(_ownSurface);
  if (_ownLead > 0) ComposeOwn(parts);
  if (!inParts) {
    for (size_t n = _ownLead; n < _ops.size(); ++n) Replay(_ops[n]);
    _lastDrawnShare = 1;
  } else {
    // Each part from the background up: the draws that reach into it, cut to it.
    _clipping = true;
    for (const PixelRect& r : *parts) {
      _clip = {r.x, r.y, r.w, r.h};
      SDL_RenderSetClipRect(_renderer, &_clip);
      for (size_t n = _ownLead; n < _ops.size(); ++n)
        if (SDL_HasIntersection(&_ops[n].bounds, &_clip)) Replay(_ops[n]);
      _presentRects.push_back({r.x + _viewport.x, r.y + _viewport.y, r.w, r.h});
    }
    _clipping = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    _presentInParts = true;
    ++_framesDrawnInPart;
    _lastDrawnShare = _damage.MarkedShare();
  }
  _blendTarget = nullptr;
  if (surface) {
    _ops.swap(_lastOps);
    _lastOpsShown = true;
    _shownSurface = surface;
    _shownW = surface->w;
    _shownH = surface->h;
  }
  _text.Sweep(_frame);
  Keep(frame);
  _pictureShown = true;
}

void SdlRenderer::PrepareScene(const RenderFrame& frame, const WorldView& view, bool toTarget) {
  _keys.clear();
  // Where it stands is known for what this frame draws: exactly the picture it will ask for.
  auto use = [&](SpriteId id, float a, float b, float c, float d, const float* at) {
    const SdlSpriteCache::Source* s = _sprites.Get(id);
    if (!s) return;
    SpriteOrientation o = DecomposeLinearMap(a, b, c, d);
    SpritePlacement p = PlaceSprite(view, at ? at[0] : 0, at ? at[1] : 0, o, s->base.width, s->base.height,
                                    s->pixelsPerUnit, s->pivot);
    if (p.w <= 0 || p.h <= 0) return;
    if (o.rotated()) {
      _keys.push_back({id, int(std::lround(p.w)), int(std::lround(p.h)), false, false, true});
    } else if (at) {
      SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
      if (!r.Misses(_viewport.w, _viewport.h)) _keys.push_back({id, r.w(), r.h(), p.flipX, p.flipY});
    } else {
      // The nearer whole size, as the scene holds it; its snapped edges may later give it the
      // other whole size next to a fractional one, which this picture serves too (see Near).
      // A small sprite (the gelmo, a spike, a bullet) turns to face either wall: its mirror
      // image is made as well. A large one seen mirrored is made on first use (drawn from the
      // base texture meanwhile): the backgrounds and walls never are, and their mirror images
      // would take several times the memory.
      const int w = int(std::lround(p.w)), h = int(std::lround(p.h));
      _keys.push_back({id, w, h, p.flipX, p.flipY});
      if (size_t(w) * size_t(h) <= kMirroredAheadPixels) _keys.push_back({id, w, h, !p.flipX, p.flipY});
    }
  };
  if (frame.hasCamera)
    for (const SpriteDraw& d : frame.sprites) {
      const float at[2] = {d.x, d.y};
      use(d.sprite, d.a, d.b, d.c, d.d, at);
    }
  const float screenH = float(_viewport.h);
  const float k = frame.screenHeight > 0 ? screenH / float(frame.screenHeight) : 1.0f;
  for (const UiDraw& d : frame.ui) {
    if (d.kind != UiDrawKind::Image || d.sprite == kNoSprite) continue;
    float x = d.x * k, w = d.w * k, h = d.h * k, top = screenH - (d.y * k + h);
    SnappedRect r{int(x), int(top), int(x) + int(w), int(top) + int(h)};
    _keys.push_back({d.sprite, r.w(), r.h(), false, false});
  }
  // What this frame draws is made now, on several threads; what the scene may show later is
  // made on the background thread, long before it first shows.
  // Over frames at a scene load where the output still shows the last picture, if asked for.
  // Within a scene (a new setting's pictures) play must not stop: those are made at once.
  if (frame.sceneChanged && _loadOverFrames && _pictureShown && (toTarget || _keepsPixels)) {
    _sprites.PrepareBegin(_keys);
    _loadBegun = true;
  } else _sprites.PrepareNow(_keys);
  _keys.clear();
  if (frame.hasCamera)
    for (const SpriteUse& u : _sceneSprites) use(u.sprite, u.a, u.b, u.c, u.d, nullptr);
  // The UI's pictures that are not shown yet (a panel that slides in, a popup), at the size
  // they will have.
  for (const UiDraw& d : frame.sceneUi) {
    if (d.sprite == kNoSprite) continue;
    float x = d.x * k, w = d.w * k, h = d.h * k, top = screenH - (d.y * k + h);
    SnappedRect r{int(x), int(top), int(x) + int(w), int(top) + int(h)};
    if (r.w() > 0 && r.h() > 0) _keys.push_back({d.sprite, r.w(), r.h(), false, false});
  }
  _sprites.PrepareSoon(_keys);
}

bool SdlRenderer::BackgroundCovered(const RenderFrame& frame, const WorldView& view) {
  if (!frame.hasCamera || frame.sprites.empty()) return false;
  const SpriteDraw& d = frame.sprites.front();
  const SdlSpriteCache::Source* s = _sprites.Get(d.sprite);
  if (!s || !s->base.opaque || ToByte(d.color.a) != 255) return false;
  SpriteOrientation o = DecomposeLinearMap(d.a, d.b, d.c, d.d);
  if (o.rotated()) return false;
  SpritePlacement p =
      PlaceSprite(view, d.x, d.y, o, s->base.width, s->base.height, s->pixelsPerUnit, s->pivot);
  SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
  // A pixel to spare: a draw that falls back to SDL's own scaling may truncate an edge.
  return r.x0 <= -1 && r.y0 <= -1 && r.x1 >= _viewport.w + 1 && r.y1 >= _viewport.h + 1;
}

namespace {

SDL_Rect BoundsOf(const SDL_FRect& r, int margin) {
  const int x0 = int(std::floor(r.x)) - margin, y0 = int(std::floor(r.y)) - margin;
  const int x1 = int(std::ceil(r.x + r.w)) + margin, y1 = int(std::ceil(r.y + r.h)) + margin;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SdlRenderer::PlanPicture(Drawn::Kind kind, uint64_t key, Picture* t, uint32_t tint, int x, int y, int w,
                              int h) {
  Drawn d;
  d.kind = kind;
  d.key = key;
  d.what = t;
  d.tint = tint;
  d.x = x;
  d.y = y;
  d.w = w;
  d.h = h;
  // A picture a pixel over its rect overlaps; one a pixel short may have its edge copied again.
  d.bounds = {x, y, std::max(w, t->width), std::max(h, t->height)};
  d.banded = t->banded;
  d.firstBand = t->firstBand;
  d.bandCount = t->bandCount;
  _ops.push_back(d);
}

void SdlRenderer::NoteScaled(SpriteId id, const SDL_FRect& dst) {
  if (double(dst.w) * double(dst.h) <= double(kMostScaledPixels)) return;
  ++_largeScaledDraws;
  _lastLargeScaled = id;
}

void SdlRenderer::PlanSprites(const RenderFrame& frame, const WorldView& view) {
  const float viewW = float(_viewport.w), viewH = float(_viewport.h);
  for (const SpriteDraw& d : frame.sprites) {
    SdlSpriteCache::Source* s = _sprites.Get(d.sprite);
    if (!s) continue;
    SpriteOrientation o = DecomposeLinearMap(d.a, d.b, d.c, d.d);
    SpritePlacement p =
        PlaceSprite(view, d.x, d.y, o, s->base.width, s->base.height, s->pixelsPerUnit, s->pivot);
    if (p.w <= 0 || p.h <= 0) continue;
    const uint32_t tint = PackTint(d.color);
    const int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    if (!o.rotated()) {
      SnappedRect r = SnappedRect::Of(p.x, p.y, p.w, p.h);
      if (r.Misses(_viewport.w, _viewport.h)) continue;
      if (Picture* t = PictureFor(d.sprite, r.w(), r.h(), p.flipX, p.flipY)) {
        PlanPicture(Drawn::Kind::Tile, d.sprite, t, tint, r.x0, r.y0, r.w(), r.h());
        continue;
      }
      Picture* base = _sprites.Base(d.sprite);
      if (!base) continue;
      Drawn u;
      u.kind = Drawn::Kind::Scaled;
      u.key = d.sprite;
      u.what = base;
      u.tint = tint;
      u.plain = p.plain;
      u.flip = uint8_t(flip);
      u.dst = {float(r.x0), float(r.y0), float(r.w()), float(r.h())};
      u.bounds = BoundsOf(u.dst, 1);
      NoteScaled(d.sprite, u.dst);
      _ops.push_back(u);
    } else {
      // A rotated rect stays within the circle around its centre of rotation.
      float reach = std::max(p.centerX, p.w - p.centerX) + std::max(p.centerY, p.h - p.centerY);
      float cx = p.x + p.centerX, cy = p.y + p.centerY;
      if (cx + reach < 0 || cy + reach < 0 || cx - reach > viewW || cy - reach > viewH) continue;
      // Turned from the picture prepared at its size, so only the turn is left to SDL.
      int w = int(std::lround(p.w)), h = int(std::lround(p.h));
      Picture* t = w > 0 && h > 0 ? _sprites.Prepared(d.sprite, w, h, false, false, true) : nullptr;
      Drawn u;
      u.kind = Drawn::Kind::Turned;
      u.dst = {p.x, p.y, p.w, p.h};
      u.center = {p.centerX, p.centerY};
      if (t) {
        u.center.x *= float(w) / p.w;
        u.center.y *= float(h) / p.h;
        u.dst.w = float(w);
        u.dst.h = float(h);
      } else if (!(t = _sprites.Base(d.sprite))) {
        continue;
      } else {
        NoteScaled(d.sprite, u.dst);
      }
      u.key = d.sprite;
      u.what = t;
      u.tint = tint;
      u.flip = uint8_t(flip);
      u.angle = p.angle;
      // SDL smooths a turned picture's edges a pixel or so beyond them.
      u.bounds = BoundsOf({cx - reach, cy - reach, 2 * reach, 2 * reach}, 2);
      _ops.push_back(u);
    }
  }
}

void SdlRenderer::PlanUi(const RenderFrame& frame) {
  const float screenH = float(_viewport.h);
  // UI arrives in logical screen pixels; draw it (and raster its text) at the real size.
  const float k = frame.screenHeight > 0 ? screenH / float(frame.screenHeight) : 1.0f;
  for (const UiDraw& logical : frame.ui) {
    UiDraw d = logical;
    d.x *= k;
    d.y *= k;
    d.w *= k;
    d.h *= k;
    d.fontSize *= k;
    // UI rects arrive with a bottom-left origin; SDL counts from the top.
    float top = screenH - (d.y + d.h);
    Drawn u;
    if (d.kind == UiDrawKind::Image) {
      SDL_FRect dst{d.x, top, d.w, d.h};
      if (d.sprite == kNoSprite) {
        u.tint = PackTint(d.color);
        // At full alpha a blend gives the fill's own colour: filled without one, far faster.
        u.blend = (u.tint >> 24) != 0xffu;
        u.dst = dst;
        u.bounds = BoundsOf(dst, 1);
        _ops.push_back(u);
        continue;
      }
      SdlSpriteCache::Source* s = _sprites.Get(d.sprite);
      if (!s) continue;
      // Cut to whole pixels the way SDL places a float rect, so the UI sits where it always did.
      SnappedRect r{int(d.x), int(top), int(d.x) + int(d.w), int(top) + int(d.h)};
      // Panels waiting off screen are common; SDL would still scale them in full.
      if (r.Misses(_viewport.w, _viewport.h)) continue;
      if (Picture* t = PictureFor(d.sprite, r.w(), r.h(), false, false)) {
        // UI pictures stand alone: one a pixel off is copied at its own size.
        PlanPicture(Drawn::Kind::Picture, d.sprite, t, PackTint(d.color), r.x0, r.y0, r.w(), r.h());
        continue;
      }
      Picture* base = _sprites.Base(d.sprite);
      if (!base) continue;
      u.kind = Drawn::Kind::Scaled;
      u.key = d.sprite;
      u.what = base;
      u.tint = PackTint(d.color);
      u.plain = true;
      u.dst = dst;
      u.bounds = BoundsOf(dst, 1);
      NoteScaled(d.sprite, dst);
      _ops.push_back(u);
    } else {
      const SdlTextCache::Entry* e = _text.Get(d, _frame);
      if (!e) continue;
      float w = float(e->width), h = float(e->height);
      float x = d.align == TextAlign::Left    ? d.x
                : d.align == TextAlign::Right ? d.x + d.w - w
                                              : d.x + (d.w - w) * 0.5f;
      float y = top + (d.h - h) * 0.5f;
      // The colours are in the glyphs; only the label's alpha is applied.
      const float o = float(e->outlineWidth);
      u.kind = Drawn::Kind::Text;
      u.key = d.textKey;
      u.what = e->texture;
      u.revision = e->revision;
      u.tint = uint32_t(ToByte(d.color.a)) << 24;
      u.dst = {std::round(x) - o, std::round(y) - o, float(e->drawnWidth), float(e->drawnHeight)};
      u.bounds = BoundsOf(u.dst, 1);
      _ops.push_back(u);
    }
  }
}

bool SdlRenderer::Covers(const Drawn& d) const {
  switch (d.kind) {
    case Drawn::Kind::Fill:
      return !d.blend && d.dst.x <= 0 && d.dst.y <= 0 && d.dst.x + d.dst.w >= float(_viewport.w) &&
             d.dst.y + d.dst.h >= float(_viewport.h);
    case Drawn::Kind::Picture:
    case Drawn::Kind::Tile: {
      const Picture& t = *static_cast<const Picture*>(d.what);
      return t.opaque && !t.banded && (d.tint >> 24) == 0xffu && d.x <= 0 && d.y <= 0 &&
             d.x + t.width >= _viewport.w && d.y + t.height >= _viewport.h;
    }
    default: return false;
  }
}

void SdlRenderer::DropCovered() {
  // Whatever lies under an opaque draw over the whole screen (a card, a panel, the sky) cannot
  // show: it is not drawn at all.
  for (size_t n = _ops.size(); n-- > 1;)
    if (Covers(_ops[n])) {
      _ops.erase(_ops.begin(), _ops.begin() + std::ptrdiff_t(n));
      return;
    }
}

void SdlRenderer::Replay(const Drawn& d) {
  switch (d.kind) {
    case Drawn::Kind::Fill:
      if (d.blend && BlendFill(d)) break;
      SDL_SetRenderDrawBlendMode(_renderer, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(_renderer, uint8_t(d.tint), uint8_t(d.tint >> 8), uint8_t(d.tint >> 16),
                             uint8_t(d.tint >> 24));
      SDL_RenderFillRectF(_renderer, &d.dst);
      break;
    case Drawn::Kind::Picture:
    case Drawn::Kind::Tile: {
      Picture& t = *static_cast<Picture*>(const_cast<void*>(d.what));
      Tint(t, d.tint);
      if (d.kind == Drawn::Kind::Tile) CopyInto(t, d.x, d.y, d.w, d.h);
      else Copy(t, d.x, d.y);
      break;
    }
    case Drawn::Kind::Scaled:
    case Drawn::Kind::Turned: {
      Picture& t = *static_cast<Picture*>(const_cast<void*>(d.what));
      Tint(t, d.tint);
      if (d.kind == Drawn::Kind::Scaled && d.plain) SDL_RenderCopyF(_renderer, t.texture, nullptr, &d.dst);
      else if (d.kind == Drawn::Kind::Scaled)
        SDL_RenderCopyExF(_renderer, t.texture, nullptr, &d.dst, 0, nullptr, SDL_RendererFlip(d.flip));
      else
        SDL_RenderCopyExF(_renderer, t.texture, nullptr, &d.dst, d.angle, &d.center,
                          SDL_RendererFlip(d.flip));
      break;
    }
    case Drawn::Kind::Text: {
      SDL_Texture* texture = static_cast<SDL_Texture*>(const_cast<void*>(d.what));
      SDL_SetTextureAlphaMod(texture, uint8_t(d.tint >> 24));
      SDL_RenderCopyF(_renderer, texture, nullptr, &d.dst);
      break;
    }
  }
}

SDL_Surface* SdlRenderer::WindowSurface() const {
  SDL_Window* window = SDL_RenderGetWindow(_renderer);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

void SdlRenderer::Present() {
  SDL_Window* window = _presentInParts ? SDL_RenderGetWindow(_renderer) : nullptr;
  if (!window) {
    SDL_RenderPresent(_renderer);
    return;
  }
  SDL_RenderFlush(_renderer);
  if (!_presentRects.empty())
    SDL_UpdateWindowSurfaceRects(window, _presentRects.data(), int(_presentRects.size()));
}

}  // namespace gelmo
