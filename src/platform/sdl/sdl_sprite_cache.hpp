// The sprite textures of the SDL renderer, in two kinds.
//
// A base texture per registered sprite, at the picture's own size: it serves the rare draws
// that cannot use a prepared picture (a real rotation is still drawn from a prepared picture
// when one is at hand, see below).
//
// Prepared pictures: a sprite already scaled to the pixel size it takes on screen, and mirrored
// or turned upside down if the draw asks for it, so the draw is a 1:1 copy. SDL's software
// renderer scales, flips and blends in one slow pass per draw (and allocates temporary surfaces
// for flips and for scaled copies cut by the screen's edge); a 1:1 copy is a plain blit. The
// scaling is done with the same SDL routine the renderer would use for the texture's scale mode,
// so the picture comes out as before. Pictures are keyed by (sprite, width, height, flips): a
// tile whose edges are snapped to whole pixels may take either of two neighbouring sizes as it
// scrolls, and both stay cached. Each sprite holds only a few; a sprite drawn at ever new sizes
// (an animated scale) falls back to the base texture rather than building one per frame.
//
// Each picture also knows whether every pixel is opaque (drawn without blending when its tint
// keeps full alpha) and, when it is mostly transparent, the bands of it that hold anything, so
// a large sparse layer blits only the part that shows; a mostly solid picture (a button, a card)
// knows the opaque rectangle in its middle, copied without blending.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

class SdlSpriteCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
    uint32_t tint = 0xffffffffu;  // the colour and alpha modulation last set on the texture
    bool blending = true;         // the blend mode last set on the texture
    bool banded = false;                    // draw only the bands (maybe none), not the whole
    uint32_t firstBand = 0, bandCount = 0;  // into bands()
    // A rectangle inside the picture with no transparent pixel (empty when there is none worth
    // having): a button or a card is copied there without blending, and blended only around it.
    SDL_Rect core{0, 0, 0, 0};
  };
  struct Source {
    Picture base;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    int prepared = 0;  // prepared pictures made of this sprite
  };

  // A band: the part of a prepared picture worth copying, in the picture's pixels.
  using Band = SDL_Rect;

  static constexpr int kMaxPreparedPerSprite = 12;
  static constexpr int kMaxSide = 8192;
  static constexpr int kBandRows = 16;
  // The smallest share of a picture an opaque core must cover to be drawn apart.
  static constexpr double kCoreAtLeast = 0.4;

  explicit SdlSpriteCache(SDL_Renderer* renderer);
  ~SdlSpriteCache();
  SdlSpriteCache(const SdlSpriteCache&) = delete;
  SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

  // Uploads every registered sprite's base texture and forgets the prepared pictures.
  void Rebuild();
  void Clear();
  // Forgets the prepared pictures (the screen's scale changed, so their sizes are stale).
  void ClearPrepared();

  // Null for an unknown sprite or one without a texture.
  Source* Get(SpriteId id) { return id < _sources.size() && _sources[id].base.texture ? &_sources[id] : nullptr; }
  // The sprite at exactly `width` x `height` pixels with the given flips, made on first use.
  // Null when it cannot or should not be made; draw the base texture then.
  Picture* Prepared(SpriteId id, int width, int height, bool flipX, bool flipY);

  const std::vector<Band>& bands() const { return _bands; }
  uint32_t textureFormat() const { return _textureFormat; }
  int baseUploads() const { return _baseUploads; }
  int preparedBuilds() const { return _preparedBuilds; }
  size_t preparedCount() const { return _prepared.size(); }

 private:
  static uint64_t Key(SpriteId id, int width, int height, bool flipX, bool flipY);
  bool Build(SpriteId id, const Source& source, int width, int height, bool flipX, bool flipY, Picture& out);
  static SDL_Rect FindCore(const uint32_t* pixels, int width, int height);
  void FindBands(const uint32_t* pixels, int width, int height, Picture& out);
  void DestroyPrepared();

  SDL_Renderer* _renderer;
  uint32_t _textureFormat;
  std::vector<Source> _sources;  // index: sprite id
  std::unordered_map<uint64_t, Picture> _prepared;
  std::vector<Band> _bands;
  std::vector<uint32_t> _scratch;  // pixel conversion while building only
  int _baseUploads = 0;
  int _preparedBuilds = 0;
};

}  // namespace gelmo
