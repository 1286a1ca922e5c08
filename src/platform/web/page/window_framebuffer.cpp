// The window's picture on the page, in place of the one SDL's emscripten port gives. SDL's port
// keeps the window's surface in the canvas's byte order, which none of the renderer's fast paths
// draw into (every picture is converted pixel by pixel as it is copied), and puts the whole
// surface on the canvas at every present, whatever part of it changed: at 1080x1920 most of a
// frame. Here the surface is XRGB8888, as on the desktop, and a present converts and puts on the
// canvas only the rectangles it is given (the parts the renderer drew afresh, or the whole
// window when it drew the whole frame).
//
// SDL's video driver calls these three by name; linked into the page itself (not from a
// library), they stand in for SDL's own, which the linker then leaves out.
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/web/canvas_pixels.hpp"

struct SDL_VideoDevice;

namespace {

using gelmo::web::CanvasRect;

// One window on a page: its surface, and the canvas's RGBA picture of the same size.
SDL_Surface* g_surface = nullptr;
std::vector<uint32_t> g_canvasPixels;
std::vector<int> g_putRects;  // x, y, w, h of each rect put on the canvas

// clang-format off
// The canvas's picture is an ImageData over the program's own memory (made again when the
// memory grows or the picture moves): nothing is copied on the way but the rects put.
EM_JS(void, gelmo_web_put_rects, (const uint32_t* pixels, int w, int h, const int* rects, int count), {
  var canvas = Module["canvas"];
  var put = Module["gelmoPut"] || (Module["gelmoPut"] = {});
  if (put.canvas !== canvas) {
    put.canvas = canvas;
    put.ctx = canvas.getContext("2d", { alpha: false });
    put.image = null;
  }
  if (!put.image || put.image.data.buffer !== HEAPU8.buffer || put.pixels !== pixels ||
      put.image.width !== w || put.image.height !== h) {
    put.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    put.pixels = pixels;
  }
  for (var i = 0, r = rects >> 2; i < count; i++, r += 4)
    put.ctx.putImageData(put.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
  put.presents = (put.presents || 0) + 1;
});
// clang-format on

void FreeSurface() {
  if (g_surface) SDL_FreeSurface(g_surface);
  g_surface = nullptr;
}

}  // namespace

extern "C" {

int Emscripten_CreateWindowFramebuffer(SDL_VideoDevice*, SDL_Window* window, Uint32* format, void** pixels,
                                       int* pitch) {
  FreeSurface();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  g_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!g_surface) return -1;
  g_canvasPixels.assign(size_t(w) * size_t(h), 0xff000000u);
  g_canvasPixels.shrink_to_fit();  // a smaller window gives the memory of a larger one back
  g_putRects.reserve(4 * 64);
  *format = SDL_PIXELFORMAT_RGB888;
  *pixels = g_surface->pixels;
  *pitch = g_surface->pitch;
  return 0;
}

int Emscripten_UpdateWindowFramebuffer(SDL_VideoDevice*, SDL_Window*, const SDL_Rect* rects, int numrects) {
  if (!g_surface) return SDL_SetError("the window has no picture to show");
  const int w = g_surface->w, h = g_surface->h;
  const auto* from = static_cast<const uint32_t*>(g_surface->pixels);
  const size_t fromPitch = size_t(g_surface->pitch) / 4;
  g_putRects.clear();
  for (int i = 0; i < numrects; ++i) {
    const CanvasRect r = gelmo::web::ClipToCanvas({rects[i].x, rects[i].y, rects[i].w, rects[i].h}, w, h);
    if (r.w <= 0 || r.h <= 0) continue;
    gelmo::web::ToCanvasPixels(from, fromPitch, g_canvasPixels.data(), size_t(w), r);
    g_putRects.insert(g_putRects.end(), {r.x, r.y, r.w, r.h});
  }
  if (!g_putRects.empty())
    gelmo_web_put_rects(g_canvasPixels.data(), w, h, g_putRects.data(), int(g_putRects.size() / 4));
  return 0;
}

void Emscripten_DestroyWindowFramebuffer(SDL_VideoDevice*, SDL_Window*) {
  FreeSurface();
  g_canvasPixels.clear();
  g_canvasPixels.shrink_to_fit();
}

}  // extern "C"
