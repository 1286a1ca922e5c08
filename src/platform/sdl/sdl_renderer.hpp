// Draws a RenderFrame with an SDL_Renderer: black bars, the camera's background, the world's
// sprites in the frame's order, then the UI on top, all inside the game's screen (the
// letterbox viewport). Sprites come from the sprite cache, which uploads every registered
// sprite once (and again when the registry changes or the render device was reset) and keeps
// each sprite prepared at the pixel size and mirroring it is drawn with, so that almost every
// draw is a 1:1 copy: SDL's software renderer, which the game may well run on, scales and
// flips slowly, while a plain blit is fast. For the same reason the clear and the background
// fill are left out when something opaque covers them anyway. Text comes from the text cache.
// Nothing here allocates per frame once the textures and labels exist.
//
// A frame just like the one before (a menu screen at rest) is not drawn again where the output
// keeps its pixels between presents (SDL's software renderer, and the capped picture): the
// last picture is presented as it stands.
//
// In a window drawn by SDL's software renderer, a frame is drawn and shown only where it differs
// from the one before (see damage_grid.hpp): each frame's draws are listed first, the list is
// compared with the last frame's, and the rectangles where the two differ are drawn afresh,
// each from the background up, and put on the screen alone. The draws at the bottom of such a
// frame (the sky, the layers, the walls, plain sprites) the renderer composes itself, strip by
// strip on a few threads; SDL draws the rest over them.
//
// A frame goes through units that each do one thing: ScenePictures keeps the caches holding
// what the scene shows; FramePlan lists the frame's draws (frame_plan.hpp, no SDL in it); the
// kept frame, ChangedParts and PartsPay decide what is drawn (nothing, parts, or all of it);
// LeadComposer has the CPU compositor make the bottom of it, DrawReplay has SDL make the rest,
// and Present shows it (sdl_draw_steps.hpp). The renderer only leads the frame through them.
#pragma once

#include <SDL_rect.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render.hpp"
#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/sdl_draw_steps.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/sdl/sdl_picture_source.hpp"
#include "platform/sdl/sdl_scene_pictures.hpp"
#include "platform/sdl/sdl_sprite_cache.hpp"
#include "platform/sdl/sdl_text_cache.hpp"
#include "platform/worker_pool.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace gelmo {

class SdlRenderer : public IRenderer {
 public:
  // Without a font path no text is drawn. The helpers that compose frames and make pictures are
  // the pool's (the program's shared one unless another is given).
  explicit SdlRenderer(SDL_Renderer* renderer, std::string fontPath = {}, WorkerPool* pool = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Where the game's screen lies in the render output, in output pixels.
  void SetViewport(const PixelRect& viewport) {
    if (!(viewport == _viewport)) ForgetShown();
    _viewport = viewport;
  }
  const PixelRect& viewport() const { return _viewport; }
  void Render(const RenderFrame& frame) override;
  // Draws at most this many pixels wide (0: no cap) and scales the picture up to the viewport
  // when presenting: a renderer that fills pixels on the CPU then holds its frame rate on large
  // screens. Renderers on a graphics processor need no cap.
  void SetDrawnWidthCap(int maxWidth) { _capped.SetWidthCap(maxWidth); }
  int drawnWidthCap() const { return _capped.widthCap(); }
  // A scene load whose pictures take a while goes on showing the last scene's picture for a few
  // frames while they are made, where the output keeps its pixels (SDL's software renderer, the
  // capped picture), rather than spending one long frame on them. A load with nothing shown
  // before it, or on an output that does not keep its pixels, makes them in its first frame.
  void SetLoadOverFrames(bool on) { _scene.SetLoadOverFrames(on); }
  static constexpr int kMostFramesHeldForLoad = ScenePictures::kMostFramesHeldForLoad;
  // Large banded pictures (the drifting layers) blended by the renderer itself, several pixels
  // at a time, straight into the window's surface where SDL's software renderer draws into it
  // (not into the capped picture); SDL's blit takes one pixel at a time. On by default there.
  void SetOwnBlending(bool on) { _blender.SetOn(on && _keepsPixels); }
  uint64_t ownBlends() const { return _blender.blends() + _composer.blends(); }
  // The bottom of a frame drawn into the window's surface is composed by the renderer itself,
  // strip by strip on a few threads (see LeadComposer); on by default there. Frames so composed:
  void SetOwnComposing(bool on) { _composer.SetOn(on); }
  uint64_t framesComposedOwn() const { return _composer.frames(); }
  // Frames that went on showing the last picture while a scene's pictures were made.
  uint64_t framesHeldForLoad() const { return _scene.framesHeldForLoad(); }
  // Safe from any thread (the event filter): textures are rebuilt on the next Render.
  void NotifyDeviceReset() { _resetPending = true; }
  // Safe from any thread: the window lost what it showed (it was covered, say) or changed its
  // size; the next frame is drawn and shown whole.
  void NotifyWindowChanged() { _windowChanged = true; }

  // Shows the frame last rendered: where only part of it was drawn afresh, only that part is put
  // on the window, and a frame with nothing new puts nothing; otherwise SDL presents it.
  void Present();
  // Drawing only what changed, in a window drawn by SDL's software renderer (on by default there).
  void SetDrawOnlyChanges(bool on) { _parts.SetOn(on && _keepsPixels); }
  // Frames drawn in part; the last frame's parts put on the window (in its pixels) and the share
  // of the screen they cover.
  uint64_t framesDrawnInPart() const { return _framesDrawnInPart; }
  const std::vector<SDL_Rect>& lastParts() const { return _presentRects; }
  double lastDrawnShare() const { return _lastDrawnShare; }
  // Draws the last frame drawn made (those under an opaque cover of the screen left out).
  size_t lastDraws() const { return _lastDraws; }
  // Past this share of the screen changed, the whole frame is drawn (in one pass, not many).
  static constexpr double kWholeFrameAbove = ChangedParts::kWholeFrameAbove;
  // Below it the frame is drawn in parts only where they pay (PartsPay in frame_diff.hpp).

  // Draws SDL was asked to scale from a sprite's own picture (none was made at the size drawn)
  // over more than kMostScaledPixels on screen: each costs a slow pass over its pixels, in
  // every frame it lasts, and a scene must have every picture it draws that large made ahead.
  static constexpr size_t kMostScaledPixels = FramePlan::kMostScaledPixels;
  uint64_t largeScaledDraws() const { return _plan.largeScaledDraws(); }
  SpriteId lastLargeScaled() const { return _plan.lastLargeScaled(); }

  // How often the sprite registry was taken in (a device reset or new art makes it again).
  int spriteRebuilds() const { return _sprites.rebuilds(); }
  SdlTextCache& text() { return _text; }
  // Frames that were the same as the one before and were not drawn again.
  uint64_t framesKept() const { return _framesKept; }
  SdlSpriteCache& sprites() { return _sprites; }

 private:
  // The output no longer shows what was drawn (a new screen, a reset, a new capped picture).
  void ForgetShown() {
    _kept.Forget();
    _pictureShown = false;
    _parts.Forget();
  }
  // The frame, into the current target (the window, or the capped picture).
  void Draw(const RenderFrame& frame, bool toTarget);
  // Draws the plan: its lead composed, the rest replayed, whole or in `parts`.
  void DrawPlan(SDL_Surface* surface, const std::vector<PixelRect>* parts, bool toTarget);

  SDL_Renderer* _renderer;
  WorkerPool& _pool;
  PixelRect _viewport;
  SdlSpriteCache _sprites;
  SdlTextCache _text;
  SdlPictureSource _source{_sprites, _text};
  ScenePictures _scene{_sprites, _text, _source};
  FramePlan _plan;
  KeptFrame _kept;  // the last frame drawn, while the output holds its picture
  CappedTarget _capped;
  ChangedParts _parts;
  BandBlender _blender;
  LeadComposer _composer;
  DrawReplay _replay{_renderer, _sprites, _blender};
  std::atomic<bool> _resetPending{false};
  std::atomic<bool> _windowChanged{false};
  bool _keepsPixels = false;   // the window's output keeps its pixels between presents
  bool _pictureShown = false;  // the output holds a picture drawn since the last reset or resize
  uint64_t _frame = 0;
  // What Present puts on the window: these rects alone (none: nothing), or (false) all of it.
  bool _presentInParts = false;
  std::vector<SDL_Rect> _presentRects;
  uint64_t _framesKept = 0;
  uint64_t _framesDrawnInPart = 0;
  size_t _lastDraws = 0;
  double _lastDrawnShare = 1;
};

}  // namespace gelmo
