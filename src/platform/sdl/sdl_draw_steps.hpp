// The steps the SDL renderer takes a frame's plan through, each on its own:
//   CappedTarget   draws into a picture at most some width wide, scaled up to the window when
//                  shown (a renderer that fills pixels on the CPU on a large screen);
//   ChangedParts   the parts of the window where this frame's plan differs from the last one
//                  shown there, where drawing them alone pays (frame_diff.hpp);
//   BandBlender    a banded picture's bands and a blended fill blended by the game itself
//                  straight into the window's surface (SDL's software renderer blends one pixel
//                  at a time);
//   LeadComposer   the draws at the bottom of the frame composed by the CPU compositor straight
//                  into the window's surface, on the worker pool;
//   DrawReplay     every other draw made with SDL's renderer, whole or cut to a part.
// Whether each runs is the caller's choice (its Set... in SdlRenderer), held by the step itself;
// the lead is composed into the surface the bands are blended into (none: SDL draws it all).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/cpu_compositor.hpp"
#include "platform/sdl/damage_grid.hpp"
#include "platform/sdl/frame_diff.hpp"
#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/sdl_sprite_cache.hpp"
#include "platform/worker_pool.hpp"

namespace gelmo {

// The game's screen (`viewport`) in a 32-bit surface, for the compositor; false when the
// surface does not hold it (a surface a resize left smaller is cut to).
bool ScreenIn(SDL_Surface* out, const PixelRect& viewport, ComposeTarget& target);

class CappedTarget {
 public:
  ~CappedTarget() { Drop(); }
  // At most this many pixels wide (0: no cap).
  void SetWidthCap(int maxWidth) { _maxWidth = maxWidth; }
  int widthCap() const { return _maxWidth; }
  // Where the cap applies to `window`, makes the capped picture (in `format`) the render target
  // and gives the screen drawn there; `fresh` tells a picture made anew (it holds nothing yet).
  // False when nothing is capped or the picture cannot be had (the cap is then dropped).
  bool Begin(SDL_Renderer* renderer, uint32_t format, const PixelRect& window, PixelRect& drawn, bool& fresh);
  // Puts the capped picture on the output, scaled up to `window`, black bars around it.
  void Show(SDL_Renderer* renderer, const PixelRect& window);
  // Lets the picture go (a device reset lost it).
  void Drop();

 private:
  int _maxWidth = 0;
  SDL_Texture* _target = nullptr;
  int _w = 0, _h = 0;
};

class ChangedParts {
 public:
  // Past this share of the screen changed, the whole frame is drawn (in one pass, not many).
  static constexpr double kWholeFrameAbove = 0.6;

  void SetOn(bool on) { _on = on; }
  // The window's surface a frame may be drawn into in parts, or null.
  SDL_Surface* Surface(SDL_Renderer* renderer, bool toTarget) const;
  // Whether `surface` holds exactly what the last plan remembered drew; from here on it does
  // not, until Remember.
  bool Take(SDL_Surface* surface);
  // Whether the surface holds the last plan remembered (a frame not drawn shows it still).
  bool shown() const { return _shown; }
  // The surface no longer holds it (a new scene, a resize, the window covered).
  void Forget() { _shown = false; }
  // The parts where `draws` differ from the last plan remembered, on a w x h screen, or null
  // where the whole frame is drawn (too much changed, or the parts would not pay). Valid until
  // the next call.
  const std::vector<PixelRect>* Find(const std::vector<PlannedDraw>& draws,
                                     const std::vector<PictureBand>& bands, int w, int h);
  // The share of the screen the parts last found cover.
  double share() { return _damage.MarkedShare(); }
  // `surface` now holds what `draws` drew; their storage is swapped for the last plan's.
  void Remember(SDL_Surface* surface, std::vector<PlannedDraw>& draws);

 private:
  bool _on = false;
  std::vector<PlannedDraw> _last;
  bool _shown = false;  // the surface holds exactly what _last drew
  const SDL_Surface* _surface = nullptr;
  int _w = 0, _h = 0;
  DamageGrid _damage;
};

class BandBlender {
 public:
  void SetOn(bool on) { _on = on; }
  // The window's surface the bands go into this frame (null: SDL blends them).
  SDL_Surface* Begin(SDL_Renderer* renderer, bool toTarget);
  void End() { _target = nullptr; }
  SDL_Surface* target() const { return _target; }
  // Whether this picture's bands may be blended here.
  bool Takes(const SdlSpriteCache::Picture& t) const { return _target && t.tint == 0xffffffffu; }
  // Blends the picture's bands with its top-left at (x, y) in `viewport`, cut to `clip`, from
  // its own texture; false when the texture's pixels cannot be read (SDL copies its bands then).
  bool Blend(SDL_Renderer* renderer, const SdlSpriteCache::Picture& t, const std::vector<PictureBand>& bands,
             int x, int y, const PixelRect& viewport, const SDL_Rect& clip);
  // A blended fill, the same pixels as SDL's, four at a time into the surface, cut to `clip`
  // in `viewport`; false where there is none to fill into (SDL fills it then).
  bool Fill(SDL_Renderer* renderer, const PlannedDraw& d, const PixelRect& viewport, const SDL_Rect& clip);
  uint64_t blends() const { return _blends; }

 private:
  bool _on = false;
  SDL_Surface* _target = nullptr;
  uint64_t _blends = 0;
};

class LeadComposer {
 public:
  void SetOn(bool on) { _on = on; }
  // Composes the draws leading `draws` that the compositor can make (plain fills, pictures
  // drawn 1:1 without a tint: opaque ones in the surface's format copied as memory, the others
  // blended, from their locked textures; banded ones band by band), up
  // to the first that is SDL's (a turned or scaled picture, a tinted one, a label, a blended
  // fill), into `out` in `parts` (null: the whole screen). How many it composed.
  size_t Compose(SDL_Renderer* renderer, SDL_Surface* out, const PixelRect& viewport,
                 const std::vector<PlannedDraw>& draws, const std::vector<PictureBand>& bands,
                 const std::vector<PixelRect>* parts, WorkerPool& pool);
  uint64_t frames() const { return _frames; }
  // Banded pictures composed.
  uint64_t blends() const { return _blends; }

 private:
  // How many draws lead; their sources in _layers.
  size_t Lead(SDL_Surface* out, const PixelRect& viewport, const std::vector<PlannedDraw>& draws);

  bool _on = false;
  CpuCompositor _compositor;
  std::vector<ComposedLayer> _layers;
  std::vector<uint8_t> _locked;  // whose pixels are their texture's, locked
  uint64_t _frames = 0;
  uint64_t _blends = 0;
};

class DrawReplay {
 public:
  DrawReplay(SDL_Renderer* renderer, SdlSpriteCache& sprites, BandBlender& blender)
      : _renderer(renderer), _sprites(sprites), _blender(blender) {}
  // Draws on a screen of `viewport`'s size, all of it.
  void Begin(const PixelRect& viewport) {
    _viewport = viewport;
    _clip = {0, 0, viewport.w, viewport.h};
  }
  // Draws within `clip` from here on (null: all of the screen), SDL's clip set to it.
  void Clip(const SDL_Rect* clip);
  void Replay(const PlannedDraw& d);

 private:
  using Picture = SdlSpriteCache::Picture;
  void Tint(Picture& t, uint32_t tint);
  // A 1:1 copy of a prepared picture with its top-left at (x, y).
  void Copy(Picture& t, int x, int y);
  // Copies `t` at (x, y) to fill w x h: a solid picture a pixel short has its last row or
  // column copied once more (one mostly clear is left as it is); one a pixel over overlaps.
  void CopyInto(Picture& t, int x, int y, int w, int h);

  SDL_Renderer* _renderer;
  SdlSpriteCache& _sprites;
  BandBlender& _blender;
  PixelRect _viewport;
  SDL_Rect _clip{0, 0, 0, 0};
};

}  // namespace gelmo
