#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace gelmo {
namespace {

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

uint32_t PackTint(const Color& c) {
  return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 | uint32_t(ToByte(c.a)) << 24;
}

// The renderer's own format when it takes ARGB8888 (software and GL both do): blits from
// it are the fast ones. Otherwise the registry's byte order is uploaded unchanged.
uint32_t PickTextureFormat(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
  return SDL_PIXELFORMAT_ABGR8888;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontDir)
    : _renderer(renderer), _textureFormat(PickTextureFormat(renderer)), _text(renderer, std::move(fontDir)) {}

SdlRenderer::~SdlRenderer() { DestroyTextures(); }

void SdlRenderer::DestroyTextures() {
  for (auto& t : _textures)
    if (t.texture) SDL_DestroyTexture(t.texture);
  _textures.clear();
}

void SdlRenderer::UploadTextures() {
  DestroyTextures();
  uint32_t count = Sprites::Count();
  _textures.resize(size_t(count) + 1);
  for (uint32_t id = 1; id <= count; ++id) {
    const SpriteInfo* info = Sprites::Get(id);
    if (!info || info->image.width <= 0 || info->image.height <= 0 ||
        info->image.pixels.size() != size_t(info->image.width) * size_t(info->image.height))
      continue;
    SpriteTexture& t = _textures[id];
    t.width = info->image.width;
    t.height = info->image.height;
    t.pixelsPerUnit = info->pixelsPerUnit;
    t.pivot = info->pivot;
    t.texture = SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    if (!t.texture) {
      Debug::Log("render: cannot create a texture for " + info->name + ": " + SDL_GetError());
      continue;
    }
    const void* pixels = info->image.pixels.data();
    int pitch = t.width * 4;
    if (_textureFormat != SDL_PIXELFORMAT_ABGR8888) {
      _scratch.resize(info->image.pixels.size());
      SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_ABGR8888, pixels, pitch, _textureFormat, _scratch.data(),
                        pitch);
      pixels = _scratch.data();
    }
    SDL_UpdateTexture(t.texture, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.tint = 0xffffffffu;
    ++_uploads;
  }
  _scratch.clear();
  _scratch.shrink_to_fit();
  _spriteRevision = Sprites::Revision();
}

void SdlRenderer::Tint(SpriteTexture& t, const Color& c) {
  uint32_t tint = PackTint(c);
  if (tint == t.tint) return;
  t.tint = tint;
  SDL_SetTextureColorMod(t.texture, uint8_t(tint), uint8_t(tint >> 8), uint8_t(tint >> 16));
  SDL_SetTextureAlphaMod(t.texture, uint8_t(tint >> 24));
}

void SdlRenderer::Render(const RenderFrame& frame) {
  ++_frame;
  if (_resetPending.exchange(false)) {
    _text.Clear();
    _spriteRevision = ~uint64_t(0);
  }
  if (_spriteRevision != Sprites::Revision()) UploadTextures();

  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  if (_viewport.w <= 0 || _viewport.h <= 0) return;

  SDL_Rect vp{_viewport.x, _viewport.y, _viewport.w, _viewport.h};
  // The viewport clips as well: nothing is drawn into the bars.
  SDL_RenderSetViewport(_renderer, &vp);
  const Color bg = frame.hasCamera ? frame.background : Color{0, 0, 0, 1};
  SDL_SetRenderDrawColor(_renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
  SDL_RenderFillRect(_renderer, nullptr);

  if (frame.hasCamera) DrawSprites(frame);
  DrawUi(frame);
  _text.Sweep(_frame);
}

void SdlRenderer::DrawSprites(const RenderFrame& frame) {
  WorldView view = WorldView::For(_viewport.w, _viewport.h, frame.cameraX, frame.cameraY, frame.orthographicSize);
  const float viewW = float(_viewport.w), viewH = float(_viewport.h);
  for (const SpriteDraw& d : frame.sprites) {
    if (d.sprite >= _textures.size()) continue;
    SpriteTexture& t = _textures[d.sprite];
    if (!t.texture) continue;
    SpriteOrientation o = DecomposeLinearMap(d.a, d.b, d.c, d.d);
    SpritePlacement p = PlaceSprite(view, d.x, d.y, o, t.width, t.height, t.pixelsPerUnit, t.pivot);
    if (p.w <= 0 || p.h <= 0) continue;
    if (p.plain) {
      // Snap both edges to whole pixels so tiles that meet in the world meet on screen.
      float x0 = std::round(p.x), y0 = std::round(p.y);
      float x1 = std::round(p.x + p.w), y1 = std::round(p.y + p.h);
      if (x1 <= 0 || y1 <= 0 || x0 >= viewW || y0 >= viewH || x1 <= x0 || y1 <= y0) continue;
      Tint(t, d.color);
      SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
    } else {
      // A rotated rect stays within the circle around its centre of rotation.
      float reach = std::max(p.centerX, p.w - p.centerX) + std::max(p.centerY, p.h - p.centerY);
      float cx = p.x + p.centerX, cy = p.y + p.centerY;
      if (cx + reach < 0 || cy + reach < 0 || cx - reach > viewW || cy - reach > viewH) continue;
      Tint(t, d.color);
      SDL_FRect dst{p.x, p.y, p.w, p.h};
      SDL_FPoint center{p.centerX, p.centerY};
      int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(_renderer, t.texture, nullptr, &dst, p.angle, &center, SDL_RendererFlip(flip));
    }
  }
}

void SdlRenderer::DrawUi(const RenderFrame& frame) {
  const float screenH = float(_viewport.h);
  // UI arrives in logical screen pixels; draw it (and raster its text) at the real size.
  const float k = frame.screenHeight > 0 ? screenH / float(frame.screenHeight) : 1.0f;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  for (const UiDraw& logical : frame.ui) {
    UiDraw d = logical;
    d.x *= k;
    d.y *= k;
    d.w *= k;
    d.h *= k;
    d.fontSize *= k;
    // UI rects arrive with a bottom-left origin; SDL counts from the top.
    float top = screenH - (d.y + d.h);
    if (d.kind == UiDrawKind::Image) {
      SDL_FRect dst{d.x, top, d.w, d.h};
      if (d.sprite == kNoSprite) {
        SDL_SetRenderDrawColor(_renderer, ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a));
        SDL_RenderFillRectF(_renderer, &dst);
        continue;
      }
      if (d.sprite >= _textures.size() || !_textures[d.sprite].texture) continue;
      SpriteTexture& t = _textures[d.sprite];
      Tint(t, d.color);
      SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
    } else {
      const SdlTextCache::Entry* e = _text.Get(d, _frame);
      if (!e) continue;
      float w = float(e->width), h = float(e->height);
      float x = d.align == TextAlign::Left ? d.x : d.align == TextAlign::Right ? d.x + d.w - w : d.x + (d.w - w) * 0.5f;
      float y = top + (d.h - h) * 0.5f;
      SDL_SetTextureColorMod(e->texture, ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b));
      SDL_SetTextureAlphaMod(e->texture, ToByte(d.color.a));
      SDL_FRect dst{std::round(x), std::round(y), w, h};
      SDL_RenderCopyF(_renderer, e->texture, nullptr, &dst);
    }
  }
}

}  // namespace gelmo
