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
#pragma once

#include <SDL_rect.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render.hpp"
#include "platform/sdl/cpu_compositor.hpp"
#include "platform/sdl/damage_grid.hpp"
#include "platform/sdl/frame_diff.hpp"
#include "platform/sdl/sdl_mapping.hpp"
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
    if (!(viewport == _viewport)) _keptValid = _pictureShown = _lastOpsShown = false;
    _viewport = viewport;
  }
  const PixelRect& viewport() const { return _viewport; }
  void Render(const RenderFrame& frame) override;
  // Draws at most this many pixels wide (0: no cap) and scales the picture up to the viewport
  // when presenting: a renderer that fills pixels on the CPU then holds its frame rate on large
  // screens. Renderers on a graphics processor need no cap.
  void SetDrawnWidthCap(int maxWidth) { _maxDrawnWidth = maxWidth; }
  int drawnWidthCap() const { return _maxDrawnWidth; }
  // A scene load whose pictures take a while goes on showing the last scene's picture for a few
  // frames while they are made, where the output keeps its pixels (SDL's software renderer, the
  // capped picture), rather than spending one long frame on them. A load with nothing shown
  // before it, or on an output that does not keep its pixels, makes them in its first frame.
  void SetLoadOverFrames(bool on) { _loadOverFrames = on; }
  static constexpr int kMostFramesHeldForLoad = 30;
  // Large banded pictures (the drifting layers) blended by the renderer itself, several pixels
  // at a time, straight into the window's surface where SDL's software renderer draws into it
  // (not into the capped picture); SDL's blit takes one pixel at a time. On by default there.
  void SetOwnBlending(bool on) { _ownBlending = on && _keepsPixels; }
  uint64_t ownBlends() const { return _ownBlends; }
  // The bottom of a frame drawn into the window's surface is composed by the renderer itself,
  // strip by strip on a few threads (see ComposeOwn); on by default there. Frames so composed:
  void SetOwnComposing(bool on) { _ownComposing = on; }
  uint64_t framesComposedOwn() const { return _framesComposedOwn; }
  // Frames that went on showing the last picture while a scene's pictures were made.
  uint64_t framesHeldForLoad() const { return _framesHeldForLoad; }
  // Safe from any thread (the event filter): textures are rebuilt on the next Render.
  void NotifyDeviceReset() { _resetPending = true; }
  // Safe from any thread: the window lost what it showed (it was covered, say) or changed its
  // size; the next frame is drawn and shown whole.
  void NotifyWindowChanged() { _windowChanged = true; }

  // Shows the frame last rendered: where only part of it was drawn afresh, only that part is put
  // on the window, and a frame with nothing new puts nothing; otherwise SDL presents it.
  void Present();
  // Drawing only what changed, in a window drawn by SDL's software renderer (on by default there).
  void SetDrawOnlyChanges(bool on) { _drawOnlyChanges = on && _keepsPixels; }
  // Frames drawn in part; the last frame's parts put on the window (in its pixels) and the share
  // of the screen they cover.
  uint64_t framesDrawnInPart() const { return _framesDrawnInPart; }
  const std::vector<SDL_Rect>& lastParts() const { return _presentRects; }
  double lastDrawnShare() const { return _lastDrawnShare; }
  // Draws the last frame drawn made (those under an opaque cover of the screen left out).
  size_t lastDraws() const { return _lastDraws; }
  // Past this share of the screen changed, the whole frame is drawn (in one pass, not many).
  static constexpr double kWholeFrameAbove = 0.6;
  // Below it the frame is drawn in parts only where they pay (PartsPay in frame_diff.hpp).

  // Draws SDL was asked to scale from a sprite's own picture (none was made at the size drawn)
  // over more than kMostScaledPixels on screen: each costs a slow pass over its pixels, in
  // every frame it lasts, and a scene must have every picture it draws that large made ahead.
  static constexpr size_t kMostScaledPixels = 256 * 256;
  uint64_t largeScaledDraws() const { return _largeScaledDraws; }
  SpriteId lastLargeScaled() const { return _lastLargeScaled; }

  // How often the sprite registry was taken in (a device reset or new art makes it again).
  int spriteRebuilds() const { return _sprites.rebuilds(); }
  SdlTextCache& text() { return _text; }
  // Frames that were the same as the one before and were not drawn again.
  uint64_t framesKept() const { return _framesKept; }
  SdlSpriteCache& sprites() { return _sprites; }

 private:
  using Picture = SdlSpriteCache::Picture;
  // Sprites up to this size on screen have their mirror image made ahead as well.
  static constexpr size_t kMirroredAheadPixels = 300 * 300;

  // One draw of a frame (see frame_diff.hpp).
  using Drawn = PlannedDraw;
  void PlanSprites(const RenderFrame& frame, const WorldView& view);
  void PlanUi(const RenderFrame& frame);
  void PlanPicture(Drawn::Kind kind, uint64_t key, Picture* t, uint32_t tint, int x, int y, int w, int h);
  // Counts a draw SDL scales from the sprite's own picture to `dst`.
  void NoteScaled(SpriteId id, const SDL_FRect& dst);
  void Replay(const Drawn& d);
  // Whether the draw paints every pixel of the screen, opaque.
  bool Covers(const Drawn& d) const;
  // Leaves out the draws under the last one that Covers the screen.
  void DropCovered();
  // The window surface SDL's software renderer draws into, or null.
  SDL_Surface* WindowSurface() const;
  void Tint(Picture& t, uint32_t tint);
  // The window surface this frame's bands are blended into, or null (see SetOwnBlending).
  SDL_Surface* BlendTarget() const;
  // False when the picture's pixels cannot be read (SDL copies its bands then).
  bool BlendBands(const Picture& t, int x, int y);
  // A blended fill, the same pixels as SDL's, four at a time into the window's surface (see
  // SetOwnBlending); false where there is none to fill into (SDL fills it then).
  bool BlendFill(const Drawn& d);
  // The game's screen in `out`, for the compositor; false when the surface does not hold it.
  bool TargetIn(SDL_Surface* out, ComposeTarget& target) const;
  // The draws leading the frame that the renderer can compose itself: plain fills, pictures
  // drawn 1:1 without a tint (opaque ones in the window's format copied as memory, the others
  // blended, from their locked textures; banded ones band by band, a large one from its kept
  // pixels), up to the first that is SDL's to make (a turned or scaled picture, a tinted one,
  // a label, a blended fill). How many; their sources are in _layers.
  size_t OwnLead(SDL_Surface* out);
  // Composes the leading draws in the parts drawn afresh (null: the whole screen) with the CPU
  // compositor, and unlocks their textures.
  void ComposeOwn(const std::vector<PixelRect>* parts);
  // A 1:1 copy of a prepared picture with its top-left at (x, y) in the game's screen.
  void Copy(Picture& t, int x, int y);
  // The picture to copy 1:1 into a `w` x `h` rect: made at that size, or at a neighbouring one
  // (CopyInto makes up the difference); otherwise the exact one is asked for and null returned.
  Picture* PictureFor(SpriteId id, int w, int h, bool flipX, bool flipY);
  // Copies `t` at (x, y) to fill w x h: a solid picture a pixel short has its last row or
  // column copied once more (one mostly clear is left as it is); one a pixel over overlaps.
  void CopyInto(Picture& t, int x, int y, int w, int h);
  // Whether the frame's first sprite is opaque and covers the whole game screen.
  bool BackgroundCovered(const RenderFrame& frame, const WorldView& view);
  // The frame, into the current target (the window, or the capped picture).
  void Draw(const RenderFrame& frame, bool toTarget);
  // Makes the capped picture of w x h the render target; false when it cannot be had.
  bool UseTarget(int w, int h);
  // Prepares every picture the scene can show at the sizes the current screen draws them.
  void PrepareScene(const RenderFrame& frame, const WorldView& view, bool toTarget);
  // Whether the output still shows a frame just like this one (see the top of this file).
  bool StillShown(const RenderFrame& frame, bool toTarget) const;
  void Keep(const RenderFrame& frame);

  SDL_Renderer* _renderer;
  WorkerPool& _pool;
  PixelRect _viewport;
  SdlSpriteCache _sprites;
  uint64_t _spriteRevision = ~uint64_t(0);
  std::atomic<bool> _resetPending{false};
  // What the prepared pictures were made for: their sizes follow from these.
  float _preparedPixelsPerUnit = 0;
  int _preparedViewportH = 0;
  SdlTextCache _text;
  uint64_t _frame = 0;
  std::vector<SpriteUse> _sceneSprites;  // of the scene last loaded, for a later resize
  std::vector<SdlSpriteCache::PictureKey> _keys;
  int _maxDrawnWidth = 0;
  SDL_Texture* _target = nullptr;  // the capped picture
  int _targetW = 0, _targetH = 0;
  // The last frame drawn, while the output holds its picture.
  RenderFrame _kept;
  bool _keptValid = false;
  bool _keepsPixels = false;  // the window's output keeps its pixels between presents
  uint64_t _framesKept = 0;
  bool _loadOverFrames = false;
  bool _pictureShown = false;  // the output holds a picture drawn since the last reset or resize
  int _heldForLoad = 0;        // frames of the load under way that showed the last picture
  bool _keepingForLoad = false;
  bool _loadBegun =
      false;  // a load over frames began in this frame  // large freed blocks are held for the load under way
  uint64_t _framesHeldForLoad = 0;
  bool _labelsDeferred = false;  // the load under way renders its labels in its next frame
  bool _ownBlending = false;
  SDL_Surface* _blendTarget = nullptr;  // while a frame is drawn
  uint64_t _ownBlends = 0;
  // This frame's draws, and those of the last frame drawn into the window.
  std::vector<Drawn> _ops, _lastOps;
  bool _drawOnlyChanges = false;
  bool _lastOpsShown = false;  // the window surface holds exactly what _lastOps drew
  const SDL_Surface* _shownSurface = nullptr;
  int _shownW = 0, _shownH = 0;
  DamageGrid _damage;
  // The part being drawn afresh, in the game's screen (BlendBands keeps within it too).
  bool _clipping = false;
  SDL_Rect _clip{0, 0, 0, 0};
  // What Present puts on the window: these rects alone (none: nothing), or (false) all of it.
  bool _presentInParts = false;
  std::vector<SDL_Rect> _presentRects;
  std::atomic<bool> _windowChanged{false};
  bool _ownComposing = false;
  CpuCompositor _compositor;
  std::vector<ComposedLayer> _layers;  // the sources of the leading draws composed
  std::vector<uint8_t> _layerLocked;   // whose pixels are their texture's, locked
  size_t _ownLead = 0;
  SDL_Surface* _ownSurface = nullptr;
  uint64_t _framesComposedOwn = 0;
  uint64_t _framesDrawnInPart = 0;
  uint64_t _largeScaledDraws = 0;
  size_t _lastDraws = 0;
  SpriteId _lastLargeScaled = kNoSprite;
  double _lastDrawnShare = 1;
};

}  // namespace gelmo
