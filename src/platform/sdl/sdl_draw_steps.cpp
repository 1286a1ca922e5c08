#include "platform/sdl/sdl_draw_steps.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.hpp"
#include "platform/sdl/pixel_blend.hpp"
#include "platform/sdl/sdl_picture_source.hpp"

namespace gelmo {

bool ScreenIn(SDL_Surface* out, const PixelRect& viewport, ComposeTarget& target) {
  if (viewport.x < 0 || viewport.y < 0 || viewport.x >= out->w || viewport.y >= out->h) return false;
  target.pitch = size_t(out->pitch / 4);
  target.origin =
      static_cast<uint32_t*>(out->pixels) + size_t(viewport.y) * target.pitch + size_t(viewport.x);
  target.w = std::min(viewport.w, out->w - viewport.x);
  target.h = std::min(viewport.h, out->h - viewport.y);
  return true;
}

bool CappedTarget::Begin(SDL_Renderer* renderer, uint32_t format, const PixelRect& window, PixelRect& drawn,
                         bool& fresh) {
  fresh = false;
  if (!(_maxWidth > 0 && window.w > _maxWidth && window.h > 0)) return false;
  const int w = _maxWidth, h = int(std::lround(double(window.h) * _maxWidth / window.w));
  if (_target && (_w != w || _h != h)) Drop();
  if (!_target) {
    // In the output's format: the opaque pictures copy into it, and it into the output, as memory.
    _target = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!_target) {
      Log::Line(std::string("render: cannot draw at a capped size (") + SDL_GetError() +
                "); drawing at full size");
      _maxWidth = 0;
      return false;
    }
    _w = w;
    _h = h;
    fresh = true;
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
    // Scaled up by less than two: a nearest copy stays sharp and costs a fraction of a smooth one.
    SDL_SetTextureScaleMode(_target, SDL_ScaleModeNearest);
  }
  drawn = {0, 0, _w, _h};
  return SDL_SetRenderTarget(renderer, _target) == 0;
}

void CappedTarget::Show(SDL_Renderer* renderer, const PixelRect& window) {
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) outW = outH = 0;
  if (window.x > 0 || window.y > 0 || window.x + window.w < outW || window.y + window.h < outH) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_Rect dst{window.x, window.y, window.w, window.h};
  SDL_RenderCopy(renderer, _target, nullptr, &dst);
}

void CappedTarget::Drop() {
  if (_target) SDL_DestroyTexture(_target);
  _target = nullptr;
}

SDL_Surface* ChangedParts::Surface(SDL_Renderer* renderer, bool toTarget) const {
  if (toTarget || !_on) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool ChangedParts::Take(SDL_Surface* surface) {
  const bool kept = surface && _shown && surface == _surface && surface->w == _w && surface->h == _h;
  _shown = false;
  return kept;
}

const std::vector<PixelRect>* ChangedParts::Find(const std::vector<PlannedDraw>& draws,
                                                 const std::vector<PictureBand>& bands, int w, int h) {
  _damage.Reset(w, h);
  // The last frame's bands are still in bands(): they go only with a load, drawn whole.
  MarkChangedDraws(_last, draws, bands, _damage);
  if (_damage.MarkedShare() > kWholeFrameAbove) return nullptr;
  const std::vector<PixelRect>& parts = _damage.Rects();  // worked out afresh each time asked
  return PartsPay(draws, parts, w, h) ? &parts : nullptr;
}

void ChangedParts::Remember(SDL_Surface* surface, std::vector<PlannedDraw>& draws) {
  draws.swap(_last);
  _shown = true;
  _surface = surface;
  _w = surface->w;
  _h = surface->h;
}

SDL_Surface* BandBlender::Begin(SDL_Renderer* renderer, bool toTarget) {
  _target = nullptr;
  if (toTarget || !_on) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  _target = s && s->format->format == SDL_PIXELFORMAT_RGB888 ? s : nullptr;
  return _target;
}

bool BandBlender::Blend(SDL_Renderer* renderer, const SdlSpriteCache::Picture& t,
                        const std::vector<PictureBand>& bands, int x, int y, const PixelRect& viewport,
                        const SDL_Rect& clip) {
  // The packed bands are read from the picture's own texture, which SDL's software renderer keeps
  // as plain memory (a streaming texture, locked for it).
  uint32_t format = 0;
  int access = 0;
  if (SDL_QueryTexture(t.texture, &format, &access, nullptr, nullptr) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  // What SDL has queued is drawn first: the bands go over it.
  SDL_RenderFlush(renderer);
  SDL_Surface* out = _target;
  const bool lock = SDL_MUSTLOCK(out);
  if (lock && SDL_LockSurface(out) != 0) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.texture, nullptr, &pixels, &pitch) != 0) {
    if (lock) SDL_UnlockSurface(out);
    return false;
  }
  ComposeTarget target;
  if (ScreenIn(out, viewport, target))
    BlendBandsInto(target, bands, t.firstBand, t.bandCount, static_cast<const uint32_t*>(pixels), pitch / 4,
                   x, y, clip);
  SDL_UnlockTexture(t.texture);
  if (lock) SDL_UnlockSurface(out);
  ++_blends;
  return true;
}

bool BandBlender::Fill(SDL_Renderer* renderer, const PlannedDraw& d, const PixelRect& viewport,
                       const SDL_Rect& clip) {
  SDL_Surface* out = _target;
  if (!out) return false;
  // What SDL is queued to draw goes first: the fill goes over it.
  SDL_RenderFlush(renderer);
  const bool lock = SDL_MUSTLOCK(out);
  if (lock && SDL_LockSurface(out) != 0) return false;
  ComposeTarget target;
  // The rect SDL's software renderer makes of the float one: each value cut toward zero, at
  // least a pixel each way; then cut to the clip, the screen and the surface.
  const SDL_Rect rect{int(d.dst.x), int(d.dst.y), std::max(int(d.dst.w), 1), std::max(int(d.dst.h), 1)};
  SDL_Rect within, cut;
  if (ScreenIn(out, viewport, target)) {
    const SDL_Rect surface{0, 0, target.w, target.h};
    if (SDL_IntersectRect(&clip, &surface, &within) && SDL_IntersectRect(&rect, &within, &cut))
      for (int y = cut.y; y < cut.y + cut.h; ++y)
        BlendFillRow(target.origin + size_t(y) * target.pitch + size_t(cut.x), cut.w, d.tint);
  }
  if (lock) SDL_UnlockSurface(out);
  ++_blends;
  return true;
}

size_t LeadComposer::Lead(SDL_Surface* out, const PixelRect& viewport,
                          const std::vector<PlannedDraw>& draws) {
  _layers.clear();
  _locked.clear();
  if (!_on || !out || SDL_MUSTLOCK(out)) return 0;
  size_t n = 0;
  for (; n < draws.size(); ++n) {
    const PlannedDraw& d = draws[n];
    ComposedLayer src;
    bool locked = false;
    if (d.kind == PlannedDraw::Kind::Fill && !d.blend) {
      // Composed over its bounds, which are the fill's own rect only when it is the screen.
      if (!(d.bounds.x == 0 && d.bounds.y == 0 && d.bounds.w == viewport.w && d.bounds.h == viewport.h) &&
          !CoversScreen(d, viewport.w, viewport.h))
        break;
      src.fill = SDL_MapRGB(out->format, uint8_t(d.tint), uint8_t(d.tint >> 8), uint8_t(d.tint >> 16));
    } else if ((d.kind == PlannedDraw::Kind::Tile || d.kind == PlannedDraw::Kind::Picture) &&
               d.tint == 0xffffffffu) {
      SdlSpriteCache::Picture& t = SdlPictureSource::PictureOf(d);
      // Drawn 1:1; a tile a pixel short has its last row or column drawn once more.
      if (!t.banded && (d.w > t.width + 1 || d.h > t.height + 1)) break;
      for (size_t k = 0; k < n && !src.pixels; ++k)
        if (draws[k].what == d.what) src = _layers[k];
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
      src.extend = d.kind == PlannedDraw::Kind::Tile && (t.opaque || t.core.w > 0);
    } else {
      break;
    }
    _layers.push_back(src);
    _locked.push_back(locked);
  }
  return n;
}

size_t LeadComposer::Compose(SDL_Renderer* renderer, SDL_Surface* out, const PixelRect& viewport,
                             const std::vector<PlannedDraw>& draws, const std::vector<PictureBand>& bands,
                             const std::vector<PixelRect>* parts, WorkerPool& pool) {
  const size_t lead = Lead(out, viewport, draws);
  if (lead == 0) return 0;
  // SDL's queue (the bars) is drawn first; the helpers write to the surface alone meanwhile.
  SDL_RenderFlush(renderer);
  ComposeTarget target;
  if (ScreenIn(out, viewport, target))
    _compositor.Compose(target, draws.data(), _layers.data(), lead, bands, parts, pool);
  for (size_t n = 0; n < lead; ++n) {
    const PlannedDraw& d = draws[n];
    if (d.kind == PlannedDraw::Kind::Fill) continue;
    const SdlSpriteCache::Picture& t = SdlPictureSource::PictureOf(d);
    _blends += t.banded;
    if (!_locked[n]) continue;
    bool first = true;  // each texture unlocked once
    for (size_t k = 0; k < n && first; ++k) first = draws[k].what != d.what;
    if (first) SDL_UnlockTexture(t.texture);
  }
  ++_frames;
  return lead;
}

void DrawReplay::Clip(const SDL_Rect* clip) {
  _clip = clip ? *clip : SDL_Rect{0, 0, _viewport.w, _viewport.h};
  SDL_RenderSetClipRect(_renderer, clip);
}

void DrawReplay::Tint(Picture& t, uint32_t tint) {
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

void DrawReplay::Copy(Picture& t, int x, int y) {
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
  if (_blender.Takes(t) && _blender.Blend(_renderer, t, _sprites.bands(), x, y, _viewport, _clip)) return;
  const auto& bands = _sprites.bands();
  for (uint32_t i = t.firstBand, end = t.firstBand + t.bandCount; i < end; ++i) {
    const PictureBand& b = bands[i];
    SDL_Rect dst{x + b.rect.x, y + b.rect.y, b.rect.w, b.rect.h};
    if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= _viewport.w || dst.y >= _viewport.h) continue;
    SDL_Rect from{b.fromX, b.fromY, b.rect.w, b.rect.h};
    SDL_RenderCopy(_renderer, t.texture, &from, &dst);
  }
}

void DrawReplay::CopyInto(Picture& t, int x, int y, int w, int h) {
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

void DrawReplay::Replay(const PlannedDraw& d) {
  switch (d.kind) {
    case PlannedDraw::Kind::Fill: {
      if (d.blend && _blender.Fill(_renderer, d, _viewport, _clip)) break;
      SDL_SetRenderDrawBlendMode(_renderer, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(_renderer, uint8_t(d.tint), uint8_t(d.tint >> 8), uint8_t(d.tint >> 16),
                             uint8_t(d.tint >> 24));
      const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
      SDL_RenderFillRectF(_renderer, &dst);
      break;
    }
    case PlannedDraw::Kind::Picture:
    case PlannedDraw::Kind::Tile: {
      Picture& t = SdlPictureSource::PictureOf(d);
      Tint(t, d.tint);
      if (d.kind == PlannedDraw::Kind::Tile) CopyInto(t, d.x, d.y, d.w, d.h);
      else Copy(t, d.x, d.y);
      break;
    }
    case PlannedDraw::Kind::Scaled:
    case PlannedDraw::Kind::Turned: {
      Picture& t = SdlPictureSource::PictureOf(d);
      Tint(t, d.tint);
      const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
      if (d.kind == PlannedDraw::Kind::Scaled && d.plain) {
        SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
      } else if (d.kind == PlannedDraw::Kind::Scaled) {
        SDL_RenderCopyExF(_renderer, t.texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(d.flip));
      } else {
        const SDL_FPoint center{d.center.x, d.center.y};
        SDL_RenderCopyExF(_renderer, t.texture, nullptr, &dst, d.angle, &center, SDL_RendererFlip(d.flip));
      }
      break;
    }
    case PlannedDraw::Kind::Text: {
      SDL_Texture* texture = static_cast<SDL_Texture*>(const_cast<void*>(d.what));
      SDL_SetTextureAlphaMod(texture, uint8_t(d.tint >> 24));
      const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
      SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
      break;
    }
  }
}

}  // namespace gelmo
