#include "platform/sdl/sdl_text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/sdl/sdl_assets.hpp"

namespace gelmo {
namespace {
// Relative luminance of an sRGB colour, as contrast ratios are defined on it.
float Luminance(const Color& c) {
  auto lin = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontPath, WorkerPool& pool)
    : _renderer(renderer), _fontPath(std::move(fontPath)), _pool(pool) {
  _entries.reserve(64);
  // Counted: every cache calls it once and TTF_Quit once, so one cache ending never closes
  // the library under another's fonts.
  if (TTF_Init() == 0) _ttfReady = true;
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
  for (auto& [key, e] : _entries) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  _entries.clear();
  _waiting = 0;
}

bool SdlTextCache::fontAvailable() {
  return Font(24, 0) != nullptr;
}

int SdlTextCache::OutlineWidthFor(float pixelSize) {
  return std::max(1, int(std::lround(pixelSize * 0.07f)));
}

Color SdlTextCache::OutlineColorFor(const Color& text) {
  // Above this luminance black gives the larger contrast, below it white does; at the
  // crossing both give about 4.58:1.
  constexpr float kCrossing = 0.179f;
  return Luminance(text) >= kCrossing ? Color{0, 0, 0, text.a} : Color{1, 1, 1, text.a};
}

bool SdlTextCache::LoadFontFile() {
  if (!_fontBytes.empty()) return true;
  std::string error;
  if (_fontPath.empty() || !ReadAsset(_fontPath, _fontBytes, &error) || _fontBytes.empty()) {
    _fontBytes.clear();
    // Said once: a missing font must not flood the log every frame.
    _fontFailed = true;
    Log::Line("text: cannot open the font " + (_fontPath.empty() ? std::string("(none given)") : error) +
              "; text is not drawn");
    return false;
  }
  return true;
}

TTF_Font* SdlTextCache::Font(float pixelSize, int outline) {
  if (!_ttfReady || _fontFailed) return nullptr;
  int size = std::max(4, int(std::lround(pixelSize)));
  std::pair<int, int> key{size, outline};
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  if (!LoadFontFile()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(_fontBytes.data(), int(_fontBytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (!font) {
    _fontFailed = true;
    Log::Line("text: cannot open the font " + _fontPath + " (" + TTF_GetError() + "); text is not drawn");
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  _fonts.emplace(key, font);
  return font;
}

uint32_t SdlTextCache::PackedRgb(const Color& c) {
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

SDL_Texture* SdlTextCache::Upload(SDL_Surface* surface) {
  if (!surface) {
    Log::Line(std::string("text: render failed: ") + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

bool SdlTextCache::BeginRender(const UiDraw& draw, Entry& e, Job& job) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  e.width = e.height = 0;
  e.fontSize = draw.fontSize;
  e.outlineWidth = OutlineWidthFor(draw.fontSize);
  job.font = Font(draw.fontSize, 0);
  job.outlined = Font(draw.fontSize, e.outlineWidth);
  if (!job.font || !job.outlined || !draw.text || draw.text->empty()) return false;
  ++_renders;
  job.draw = draw;
  job.entry = &e;
  e.rgb = PackedRgb(draw.color);
  job.ringRgb = PackedRgb(OutlineColorFor(draw.color));
  return true;
}

void SdlTextCache::RenderSurfaces(Job& job) {
  const UiDraw& draw = job.draw;
  int align = draw.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
              : draw.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(job.font, align);
  TTF_SetFontWrappedAlign(job.outlined, align);
  const uint32_t rgb = job.entry->rgb, ringRgb = job.ringRgb;
  SDL_Color ink{uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
  SDL_Color edge{uint8_t(ringRgb), uint8_t(ringRgb >> 8), uint8_t(ringRgb >> 16), 255};
  // Wrap length 0: lines break only at "\n".
  job.fill = TTF_RenderUTF8_Blended_Wrapped(job.font, draw.text->c_str(), ink, 0);
  job.ring = TTF_RenderUTF8_Blended_Wrapped(job.outlined, draw.text->c_str(), edge, 0);
  // The glyphs go onto their outline once here, so a label is one copy a frame, not two.
  if (job.fill && job.ring) {
    SDL_SetSurfaceBlendMode(job.fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{job.entry->outlineWidth, job.entry->outlineWidth, job.fill->w, job.fill->h};
    SDL_BlitSurface(job.fill, nullptr, job.ring, &at);
  }
}

void SdlTextCache::FinishRender(Job& job) {
  Entry& e = *job.entry;
  if (job.fill && job.ring) {
    e.texture = Upload(job.ring);
    if (e.texture) {
      e.width = job.fill->w;
      e.height = job.fill->h;
      e.drawnWidth = job.ring->w;
      e.drawnHeight = job.ring->h;
    }
  }
  if (job.fill) SDL_FreeSurface(job.fill);
  if (job.ring) SDL_FreeSurface(job.ring);
  job.fill = job.ring = nullptr;
}

void SdlTextCache::Render(const UiDraw& draw, Entry& e) {
  Job job;
  if (!BeginRender(draw, e, job)) return;
  RenderSurfaces(job);
  FinishRender(job);
}

bool SdlTextCache::Stale(const UiDraw& draw, const Entry& e) const {
  return e.revision != draw.textRevision || e.fontSize != draw.fontSize || e.rgb != PackedRgb(draw.color);
}

void SdlTextCache::BeginFrame(uint64_t frame) {
  const uint64_t last = _boundFrame;
  _boundFrame = frame;
  _rendersLeft = kRendersPerFrame;
  _reserved = 0;
  _turnUpTo = 0;
  if (_waiting == 0) return;
  // The kRendersPerFrame oldest put-off labels go first this frame, of those still drawn (one
  // that stopped showing must not hold back the others).
  uint64_t oldest[kRendersPerFrame] = {};
  int n = 0;
  for (const auto& [key, e] : _entries) {
    const uint64_t since = e.waitingSince;
    if (!since || e.lastUsed != last) continue;
    int i;
    if (n < kRendersPerFrame) {
      i = n++;
    } else if (since < oldest[kRendersPerFrame - 1]) {
      i = kRendersPerFrame - 1;
    } else {
      continue;
    }
    for (; i > 0 && oldest[i - 1] > since; --i) oldest[i] = oldest[i - 1];
    oldest[i] = since;
  }
  _reserved = n;
  _turnUpTo = n ? oldest[n - 1] : 0;
}

bool SdlTextCache::TakeTurn(Entry& e, uint64_t frame) {
  const bool first = e.waitingSince && e.waitingSince <= _turnUpTo;
  if (_rendersLeft > 0 && (first || _rendersLeft > _reserved)) {
    --_rendersLeft;
    if (first && _reserved > 0) --_reserved;
    if (e.waitingSince) {
      e.waitingSince = 0;
      --_waiting;
    }
    return true;
  }
  if (!e.waitingSince) {
    e.waitingSince = frame;
    ++_waiting;
  }
  _putOffFrame = frame;
  return false;
}

const SdlTextCache::Entry* SdlTextCache::Get(const UiDraw& draw, uint64_t frame) {
  if (!draw.text || draw.text->empty()) return nullptr;
  if (frame != _boundFrame) BeginFrame(frame);
  auto it = _entries.find(draw.textKey);
  if (it == _entries.end()) {
    // Nothing to show instead: rendered at once, and it counts against the frame's bound.
    it = _entries.emplace(draw.textKey, Entry{}).first;
    Render(draw, it->second);
    it->second.revision = draw.textRevision;
    --_rendersLeft;
  } else if (Entry& e = it->second; Stale(draw, e)) {
    // A new size is rendered at once too: the last picture would stand at the wrong size.
    const bool resized = e.fontSize != draw.fontSize;
    if (resized || !e.texture || TakeTurn(e, frame)) {
      if (resized || !e.texture) --_rendersLeft;
      if (e.waitingSince) {
        e.waitingSince = 0;
        --_waiting;
      }
      Render(draw, e);
      e.revision = draw.textRevision;
    }
  }
  it->second.lastUsed = frame;
  return it->second.texture ? &it->second : nullptr;
}

void SdlTextCache::PrepareLabels(const std::vector<UiDraw>& ui, float scale, uint64_t frame) {
  std::vector<Job> jobs;
  for (const UiDraw& logical : ui) {
    if (logical.kind != UiDrawKind::Text || !logical.text || logical.text->empty()) continue;
    UiDraw d = logical;
    d.fontSize *= scale;
    auto it = _entries.find(d.textKey);
    if (it == _entries.end()) it = _entries.emplace(d.textKey, Entry{}).first;
    Entry& e = it->second;
    if (e.texture && !Stale(d, e)) continue;
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.entry == &e; })) continue;
    if (e.waitingSince) {
      e.waitingSince = 0;
      --_waiting;
    }
    e.revision = d.textRevision;
    e.lastUsed = frame;
    e.scene = _scene;
    Job job;
    if (BeginRender(d, e, job)) jobs.push_back(job);
  }
  if (jobs.empty()) return;
  // A scene's labels come in many sizes, and each size has fonts of its own: the labels of one
  // size are rendered on one thread, the sizes side by side (the fonts were opened here, one at
  // a time). Textures are made here once they are done.
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.font < b.font; });
  std::vector<std::pair<size_t, size_t>> sizes;  // ranges of jobs sharing their fonts
  for (size_t i = 0; i < jobs.size(); ++i)
    if (i == 0 || jobs[i].font != jobs[i - 1].font) sizes.emplace_back(i, i + 1);
    else sizes.back().second = i + 1;
  auto work = [&](size_t g) {
    for (size_t i = sizes[g].first; i < sizes[g].second; ++i) RenderSurfaces(jobs[i]);
  };
  _pool.ForEach(sizes.size(), work);
  for (Job& job : jobs) FinishRender(job);
}

void SdlTextCache::NewScene() {
  ++_scene;
  _ahead.clear();
  _aheadNext = 0;
}

void SdlTextCache::PrepareAhead(const std::vector<UiDraw>& ui, float scale) {
  for (const UiDraw& logical : ui) {
    if (logical.kind != UiDrawKind::Text || !logical.text || logical.text->empty()) continue;
    UiDraw d = logical;
    d.fontSize *= scale;
    if (auto it = _entries.find(d.textKey);
        it != _entries.end() && it->second.texture && !Stale(d, it->second)) {
      it->second.scene = _scene;  // shown now: kept for the scene as well
      continue;
    }
    _ahead.push_back({d, *logical.text});
  }
  // The copies stay where they are from here on: each draw points at its own.
  for (Ahead& a : _ahead) a.draw.text = &a.text;
}

void SdlTextCache::RenderAhead(uint64_t frame) {
  for (int rendered = 0; _aheadNext < _ahead.size() && rendered < kAheadPerFrame; ++_aheadNext) {
    const UiDraw& d = _ahead[_aheadNext].draw;
    auto it = _entries.find(d.textKey);
    if (it == _entries.end()) it = _entries.emplace(d.textKey, Entry{}).first;
    Entry& e = it->second;
    e.scene = _scene;
    // Drawn meanwhile, or asked for twice: nothing left to do.
    if (e.texture && e.revision == d.textRevision && e.fontSize == d.fontSize) continue;
    if (e.waitingSince) {
      e.waitingSince = 0;
      --_waiting;
    }
    Render(d, e);
    e.revision = d.textRevision;
    e.lastUsed = frame;
    ++rendered;
  }
  if (_aheadNext == _ahead.size() && !_ahead.empty()) {
    _ahead.clear();
    _aheadNext = 0;
  }
}

void SdlTextCache::Sweep(uint64_t frame) {
  if (frame % 60 != 0) return;
  for (auto it = _entries.begin(); it != _entries.end();) {
    const bool forScene = it->second.scene != 0 && it->second.scene == _scene;
    if (!forScene && frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.waitingSince) --_waiting;
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gelmo
