// Draws a RenderFrame with an SDL_Renderer: black bars, the camera's background, the world's
// sprites in the frame's order, then the UI on top, all inside the game's screen (the
// letterbox viewport). Every registered sprite has its own texture, uploaded once and again
// when the sprite registry changes or the render device was reset; text comes from the
// text cache. Nothing here allocates per frame once the textures and labels exist.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/sdl/sdl_text_cache.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace gelmo {

class SdlRenderer : public IRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer, std::string fontDir = SdlTextCache::kDefaultFontDir);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Where the game's screen lies in the render output, in output pixels.
  void SetViewport(const PixelRect& viewport) { _viewport = viewport; }
  const PixelRect& viewport() const { return _viewport; }
  void Render(const RenderFrame& frame) override;
  // Safe from any thread (the event filter): textures are rebuilt on the next Render.
  void NotifyDeviceReset() { _resetPending = true; }

  int textureUploads() const { return _uploads; }
  SdlTextCache& text() { return _text; }

 private:
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    uint32_t tint = 0xffffffffu;  // the colour and alpha modulation last set on the texture
  };
  void UploadTextures();
  void DestroyTextures();
  void Tint(SpriteTexture& t, const Color& c);
  void DrawSprites(const RenderFrame& frame);
  void DrawUi(const RenderFrame& frame);

  SDL_Renderer* _renderer;
  PixelRect _viewport;
  std::vector<SpriteTexture> _textures;  // index: sprite id
  uint64_t _spriteRevision = ~uint64_t(0);
  std::atomic<bool> _resetPending{false};
  uint32_t _textureFormat;
  std::vector<uint32_t> _scratch;  // pixel conversion at upload time only
  SdlTextCache _text;
  uint64_t _frame = 0;
  int _uploads = 0;
};

}  // namespace gelmo
