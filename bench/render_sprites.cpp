// Sprites per second: the engine's renderer (RenderFrame -> SdlRenderer) against a raw loop
// of SDL_RenderCopy calls, with the same texture, count, positions and sizes, both on the
// software renderer of SDL's dummy video driver, so the figure is the engine's overhead over
// SDL itself. The camera is chosen so that one world unit is one texture pixel per pixel
// unit, which makes both loops blit identical rectangles.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_renderer.hpp"

namespace {

using namespace gelmo;

constexpr int kW = 540, kH = 960, kSide = 48;

struct Scene {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* raw = nullptr;
  SpriteId sprite = kNoSprite;

  Scene() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      window = SDL_CreateWindow("bench", 0, 0, kW, kH, 0);
      if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
      std::fprintf(stderr, "dummy window unavailable (%s); drawing into a surface\n", SDL_GetError());
      surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
      renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // A round blob with soft edges: blending matters as it does for the game's art.
    SpriteInfo info;
    info.name = "bench/blob";
    info.image = Image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        float dx = float(x) - kSide / 2.0f + 0.5f, dy = float(y) - kSide / 2.0f + 0.5f;
        float r = (dx * dx + dy * dy) / (kSide * kSide / 4.0f);
        uint8_t a = r >= 1 ? 0 : uint8_t(255 * (1 - r * r));
        info.image.at(x, y) = PackRGBA(uint8_t(80 + x * 3), uint8_t(200 - y * 2), 180, a);
      }
    info.pixelsPerUnit = 100;
    sprite = Sprites::Add(info);
    // The raw loop's texture: the same pixels, in the same format the engine picks.
    raw = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    std::vector<uint32_t> argb(info.image.pixels.size());
    SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_ABGR8888, info.image.pixels.data(), kSide * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), kSide * 4);
    SDL_UpdateTexture(raw, nullptr, argb.data(), kSide * 4);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
  }
  ~Scene() {
    SDL_DestroyTexture(raw);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// Top-left pixel of sprite i: a deterministic scatter over the screen.
SDL_Rect RectOf(int i) {
  return {(i * 97) % (kW - kSide), (i * 389) % (kH - kSide), kSide, kSide};
}

void BM_RawRenderCopy(benchmark::State& state) {
  Scene& s = TheScene();
  const int n = int(state.range(0));
  std::vector<SDL_Rect> rects(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) rects[size_t(i)] = RectOf(i);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_SetRenderDrawColor(s.renderer, 20, 23, 31, 255);
    SDL_RenderFillRect(s.renderer, nullptr);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(s.renderer, s.raw, nullptr, &r);
    SDL_RenderPresent(s.renderer);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void BM_EngineRenderer(benchmark::State& state) {
  Scene& s = TheScene();
  const int n = int(state.range(0));
  SdlRenderer renderer(s.renderer);
  renderer.SetViewport(GameViewport(kW, kH));
  RenderFrame frame;
  frame.screenWidth = kW;
  frame.screenHeight = kH;
  frame.hasCamera = true;
  frame.halfHeight = float(kH) / 200.0f;  // 100 screen pixels per unit, as the sprite
  frame.background = {20 / 255.0f, 23 / 255.0f, 31 / 255.0f, 1};
  for (int i = 0; i < n; ++i) {
    SDL_Rect r = RectOf(i);
    SpriteDraw d;
    d.sprite = s.sprite;
    // Centre pivot: the world position of the rect's centre.
    d.x = (float(r.x) + kSide / 2.0f - kW / 2.0f) / 100.0f;
    d.y = (kH / 2.0f - float(r.y) - kSide / 2.0f) / 100.0f;
    d.serial = uint64_t(i);
    frame.sprites.push_back(d);
  }
  renderer.Render(frame);  // uploads the textures
  for (auto _ : state) {
    renderer.Render(frame);
    SDL_RenderPresent(s.renderer);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

BENCHMARK(BM_RawRenderCopy)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRenderer)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
