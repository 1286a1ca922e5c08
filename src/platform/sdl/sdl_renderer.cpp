#include "platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <utility>

namespace gelmo {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath, WorkerPool* pool)
    : _renderer(renderer),
      _pool(pool ? *pool : WorkerPool::Shared()),
      _sprites(renderer, _pool),
      _text(renderer, std::move(fontPath), _pool) {
  SDL_RendererInfo info;
  _keepsPixels = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL's software renderer draws into the window's surface, which the bands can go into too,
  // and which keeps what was drawn into it: only what changed needs drawing.
  _blender.SetOn(_keepsPixels);
  _parts.SetOn(_keepsPixels);
  _composer.SetOn(_keepsPixels);
}

SdlRenderer::~SdlRenderer() {
  _capped.Drop();
  _sprites.Clear();
  _scene.End();  // a load under way ends with the renderer
}

void SdlRenderer::Render(const RenderFrame& frame) {
  ++_frame;
  // The window lost what it showed, or has a new surface: drawn and shown whole.
  if (_windowChanged.exchange(false)) _parts.Forget();
  if (_resetPending.exchange(false)) {
    ForgetShown();
    _text.Clear();
    _scene.Forget();
    _capped.Drop();
  }
  // Past the cap the picture is drawn at the capped size and the present scales it up.
  const PixelRect window = _viewport;
  PixelRect drawn;
  bool fresh = false;
  const bool capped = _capped.Begin(_renderer, _sprites.opaqueFormat(), window, drawn, fresh);
  if (fresh) ForgetShown();
  if (capped) _viewport = drawn;
  Draw(frame, capped);
  if (!capped) return;
  _viewport = window;
  _capped.Show(_renderer, window);
}

void SdlRenderer::Draw(const RenderFrame& frame, bool toTarget) {
  _presentInParts = false;
  _presentRects.clear();
  const bool hasScreen = _viewport.w > 0 && _viewport.h > 0;
  const WorldView view =
      WorldView::For(_viewport.w, _viewport.h, frame.cameraX, frame.cameraY, frame.halfHeight);
  // Where the output keeps its pixels, what it shows stands until drawn over.
  const bool keeps = toTarget || _keepsPixels;
  _source.SetFrame(_frame);
  const ScenePictures::Step step =
      _scene.Update(frame, view, _viewport.w, _viewport.h, _frame, _pictureShown && keeps);
  // The last frame's draws name pictures that may be gone: the next frame drawn is drawn whole.
  if (step.prepared) _parts.Forget();
  if (step.held) {
    _kept.Forget();
    _presentInParts = _parts.shown();  // nothing new to show
    return;
  }
  // A label put off last frame has its turn in a frame that is drawn.
  if (!step.prepared && !step.adopted && !_text.labelsPutOff() && keeps && _kept.Same(frame)) {
    ++_framesKept;
    _presentInParts = _parts.shown();  // nothing new to show
    return;
  }
  _kept.Forget();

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
  SDL_Surface* surface = _parts.Surface(_renderer, toTarget);
  const bool surfaceKept = _parts.Take(surface);
  if (!hasScreen) {
    if (bars) {
      SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
      SDL_RenderClear(_renderer);
    }
    return;
  }

  _plan.Make(frame, view, _viewport.w, _viewport.h, _source);
  _lastDraws = _plan.draws().size();
  // A new scene, or pictures that took the place of others, are drawn whole.
  const std::vector<PixelRect>* parts =
      surfaceKept && !step.prepared && !step.adopted
          ? _parts.Find(_plan.draws(), _sprites.bands(), _viewport.w, _viewport.h)
          : nullptr;
  if (bars && !parts) {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
  }
  DrawPlan(surface, parts, toTarget);
  _text.Sweep(_frame);
  _kept.Keep(frame);
  _pictureShown = true;
}

void SdlRenderer::DrawPlan(SDL_Surface* surface, const std::vector<PixelRect>* parts, bool toTarget) {
  const std::vector<PlannedDraw>& draws = _plan.draws();
  SDL_Rect vp{_viewport.x, _viewport.y, _viewport.w, _viewport.h};
  // The viewport clips as well: nothing is drawn into the bars.
  SDL_RenderSetViewport(_renderer, &vp);
  // The draws at the bottom of the frame the renderer composes itself, on several threads, into
  // the surface the bands go into.
  SDL_Surface* own = _blender.Begin(_renderer, toTarget);
  const size_t lead = _composer.Compose(_renderer, own, _viewport, draws, _sprites.bands(), parts, _pool);
  _replay.Begin(_viewport);
  if (!parts) {
    for (size_t n = lead; n < draws.size(); ++n) _replay.Replay(draws[n]);
    _lastDrawnShare = 1;
  } else {
    // Each part from the background up: the draws that reach into it, cut to it.
    for (const PixelRect& r : *parts) {
      const SDL_Rect clip{r.x, r.y, r.w, r.h};
      _replay.Clip(&clip);
      for (size_t n = lead; n < draws.size(); ++n)
        if (Meet(draws[n].bounds, r)) _replay.Replay(draws[n]);
      _presentRects.push_back({r.x + _viewport.x, r.y + _viewport.y, r.w, r.h});
    }
    _replay.Clip(nullptr);
    _presentInParts = true;
    ++_framesDrawnInPart;
    _lastDrawnShare = _parts.share();
  }
  _blender.End();
  if (surface) _parts.Remember(surface, _plan.draws());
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
