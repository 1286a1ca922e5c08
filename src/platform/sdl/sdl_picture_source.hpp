// The frame plan's pictures from the SDL renderer's caches: a sprite's prepared picture at the
// size drawn (or one a pixel off it, or its own picture for a draw SDL scales or turns), and a
// label's texture. The plan's handles are the caches' Picture and SDL_Texture pointers.
#pragma once

#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/sdl_sprite_cache.hpp"
#include "platform/sdl/sdl_text_cache.hpp"

namespace gelmo {

class SdlPictureSource final : public PictureSource {
 public:
  SdlPictureSource(SdlSpriteCache& sprites, SdlTextCache& text) : _sprites(sprites), _text(text) {}
  // The frame the labels asked for are drawn in (the text cache keeps them by it).
  void SetFrame(uint64_t frame) { _frame = frame; }

  bool Sprite(SpriteId id, PlanSprite& out) override;
  bool Picture(SpriteId id, int w, int h, bool flipX, bool flipY, PlanPicture& out) override;
  bool Whole(SpriteId id, int w, int h, PlanPicture& out) override;
  bool Base(SpriteId id, PlanPicture& out) override;
  bool Label(const UiDraw& d, PlanLabel& out) override;

  // The cache's picture behind a plan's handle.
  static SdlSpriteCache::Picture& PictureOf(const PlannedDraw& d) {
    return *static_cast<SdlSpriteCache::Picture*>(const_cast<void*>(d.what));
  }

 private:
  SdlSpriteCache& _sprites;
  SdlTextCache& _text;
  uint64_t _frame = 0;
};

}  // namespace gelmo
