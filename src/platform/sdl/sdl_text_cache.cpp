#include "platform/sdl/sdl_text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.hpp"

namespace gelmo {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontDir)
    : _renderer(renderer), _fontDir(std::move(fontDir)) {
  _entries.reserve(64);
  if (TTF_WasInit() || TTF_Init() == 0) _ttfReady = true;
  else Log::Line(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
  Clear();
  for (auto& [size, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  // TTF_Init counts its callers; this balances ours.
  if (_ttfReady) TTF_Quit();
}

void SdlTextCache::Clear() {
  for (auto& [key, e] : _entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
  _entries.clear();
}

bool SdlTextCache::fontAvailable() { return Font(24) != nullptr; }

TTF_Font* SdlTextCache::Font(float pixelSize) {
  if (!_ttfReady || _fontFailed) return nullptr;
  int size = std::max(4, int(std::lround(pixelSize)));
  bool bold = pixelSize >= kBoldFromSize;
  int key = bold ? -size : size;
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  std::string path = _fontDir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font && bold) {
    path = _fontDir + "/DejaVuSans.ttf";
    font = TTF_OpenFont(path.c_str(), size);
  }
  if (!font) {
    // Said once: a missing font must not flood the log every frame.
    _fontFailed = true;
    Log::Line("text: cannot open the font " + path + " (" + TTF_GetError() + "); text is not drawn");
    return nullptr;
  }
  _fonts.emplace(key, font);
  return font;
}

uint32_t SdlTextCache::PackedRgb(const UiDraw& draw) {
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(draw.color.r) | byte(draw.color.g) << 8 | byte(draw.color.b) << 16;
}

void SdlTextCache::Render(const UiDraw& draw, Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  e.width = e.height = 0;
  e.fontSize = draw.fontSize;
  TTF_Font* font = Font(draw.fontSize);
  if (!font || !draw.text || draw.text->empty()) return;
  ++_renders;
  int align = draw.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
              : draw.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(font, align);
  // The glyphs are rendered in the label's own colour: a blit that needs no colour modulation
  // takes the software renderer's fast blending path (several times cheaper for big titles).
  e.rgb = PackedRgb(draw);
  SDL_Color color{uint8_t(e.rgb), uint8_t(e.rgb >> 8), uint8_t(e.rgb >> 16), 255};
  // Wrap length 0: lines break only at "\n".
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, draw.text->c_str(), color, 0);
  if (!surface) {
    Log::Line(std::string("text: render failed: ") + TTF_GetError());
    return;
  }
  e.texture = SDL_CreateTextureFromSurface(_renderer, surface);
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = surface->w;
    e.height = surface->h;
  }
  SDL_FreeSurface(surface);
}

const SdlTextCache::Entry* SdlTextCache::Get(const UiDraw& draw, uint64_t frame) {
  if (!draw.text || draw.text->empty()) return nullptr;
  auto it = _entries.find(draw.textKey);
  if (it == _entries.end()) {
    it = _entries.emplace(draw.textKey, Entry{}).first;
    Render(draw, it->second);
    it->second.revision = draw.textRevision;
  } else if (it->second.revision != draw.textRevision || it->second.fontSize != draw.fontSize ||
             it->second.rgb != PackedRgb(draw)) {
    Render(draw, it->second);
    it->second.revision = draw.textRevision;
  }
  it->second.lastUsed = frame;
  return it->second.texture ? &it->second : nullptr;
}

void SdlTextCache::Sweep(uint64_t frame) {
  if (frame % 60 != 0) return;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gelmo
