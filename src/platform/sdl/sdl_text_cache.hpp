// Text labels rendered with SDL2_ttf into textures, one per label (UiDraw::textKey), and
// rendered again only when the label's revision changes: typing into a label costs one
// render per change, while a label that stays the same costs a map lookup per frame.
// Text is rendered white and tinted at draw time. Labels that stop being drawn are dropped
// after a while. If the font cannot be opened the cache says so once on the log and
// hands out nothing, so the game runs on without text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace gelmo {

class SdlTextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint32_t revision = 0;
    float fontSize = 0;  // a resized window changes the size without a new revision
    uint32_t rgb = 0;    // the colour the glyphs were rendered in (drawn without colour modulation)
    uint64_t lastUsed = 0;
  };

  // `fontDir` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  SdlTextCache(SDL_Renderer* renderer, std::string fontDir = kDefaultFontDir);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The texture for a text draw, rendered if the label is new or its revision changed.
  // Null when there is nothing to draw (no font, empty text, a failed render).
  const Entry* Get(const UiDraw& draw, uint64_t frame);
  // Drops labels not drawn for a while (call once a frame; it only walks the map now and then).
  void Sweep(uint64_t frame);
  // Forgets every texture (after a render device reset they are gone anyway).
  void Clear();

  int renderCount() const { return _renders; }
  size_t size() const { return _entries.size(); }
  bool fontAvailable();

  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
  static constexpr float kBoldFromSize = 40;  // pixels
  static constexpr uint64_t kKeepFrames = 120;

 private:
  TTF_Font* Font(float pixelSize);
  void Render(const UiDraw& draw, Entry& e);
  static uint32_t PackedRgb(const UiDraw& draw);

  SDL_Renderer* _renderer;
  std::string _fontDir;
  std::unordered_map<uint64_t, Entry> _entries;
  std::map<int, TTF_Font*> _fonts;  // pixel size, negative for bold
  bool _ttfReady = false;
  bool _fontFailed = false;
  int _renders = 0;
};

}  // namespace gelmo
