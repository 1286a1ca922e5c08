/*
 * Opens a short-lived window with one line of white text, and reports whether it got as far as
 * having a texture to draw. The font is read before SDL starts, so a missing one returns early
 * with nothing to undo. After that each stage runs only if the one before it succeeded, and
 * teardown goes in reverse order.
 */
#include "platform/sdl/sdl_notice.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <vector>

#include "platform/sdl/sdl_assets.hpp"

namespace gelmo {
namespace {

constexpr int kTextSize = 28;
constexpr int kMargin = 48;

bool ShowWith(TTF_Font* font, const std::string& text, double seconds) {
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!line) return false;
  SDL_Window* window = SDL_CreateWindow("Gelmo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        line->w + 2 * kMargin, line->h + 2 * kMargin, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  // The default renderer may be unavailable; software rendering is the second try.
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = renderer ? SDL_CreateTextureFromSurface(renderer, line) : nullptr;
  // Copies the line's size while the surface still exists; a 300 x 34 line gets a 396 x 130
  // window.
  const SDL_Rect at{kMargin, kMargin, line->w, line->h};
  SDL_FreeSurface(line);
  const bool shown = texture != nullptr;
  const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
  // Without a texture the loop is skipped and control falls through to the cleanup.
  for (bool open = shown; open && SDL_GetTicks64() < end;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
          event.type == SDL_FINGERDOWN ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        open = false;
    SDL_SetRenderDrawColor(renderer, 38, 52, 88, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_RenderPresent(renderer);
    SDL_Delay(16);
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  return shown;
}

}  // namespace

bool ShowNoticeWindow(const std::string& fontPath, const std::string& text, double seconds) {
  std::vector<unsigned char> bytes;
  if (fontPath.empty() || !ReadAsset(fontPath, bytes, nullptr) || bytes.empty()) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // SDL's stand-in drivers show nothing to anyone.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool shown = false;
  if (driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
      TTF_Init() == 0) {
    // SDL reads straight from `bytes` without copying, so the vector must outlive the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands `rw` to SDL_ttf, which closes it even when opening fails.
    if (TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, kTextSize) : nullptr) {
      shown = ShowWith(font, text, seconds);
      TTF_CloseFont(font);
    }
    TTF_Quit();
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace gelmo
