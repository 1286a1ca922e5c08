// Keeps the sprite cache holding what the scene shows, at the start of each frame: the registry
// taken in again when it changed (new art, a device reset), the pictures made afresh when the
// screen's scale changes, a new scene's pictures made (the last scene's dropped first), a new
// list of the same scene's pictures followed, the pictures made in the background taken up,
// a scene's labels rendered before its first frame is drawn and those it may show later a few a
// frame after its load. A scene load whose pictures take a
// while may go on over frames (see SetLoadOverFrames): those frames show the last picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.hpp"
#include "platform/sdl/frame_plan.hpp"
#include "platform/sdl/sdl_picture_source.hpp"
#include "platform/sdl/sdl_sprite_cache.hpp"
#include "platform/sdl/sdl_text_cache.hpp"

namespace gelmo {

class ScenePictures {
 public:
  static constexpr int kMostFramesHeldForLoad = 30;

  ScenePictures(SdlSpriteCache& sprites, SdlTextCache& text, SdlPictureSource& source)
      : _sprites(sprites), _text(text), _source(source) {}

  // A scene load with pictures to make goes on over frames, where the output still shows the
  // last picture (see Update); otherwise its first frame makes them.
  void SetLoadOverFrames(bool on) { _loadOverFrames = on; }
  // The registry is taken in again before the next frame (the device was reset).
  void Forget() { _spriteRevision = ~uint64_t(0); }

  struct Step {
    bool prepared = false;  // pictures were dropped or asked for: the last frame's draws are stale
    bool adopted = false;   // pictures made in the background were taken up
    bool held = false;      // a load over frames goes on: the frame is not drawn
  };
  // The frame's upkeep on a w x h screen seen through `view`; `lastShown`: the output still
  // shows the last picture drawn, so a load may go on over frames.
  Step Update(const RenderFrame& frame, const WorldView& view, int w, int h, uint64_t frameNumber,
              bool lastShown);
  // A load under way ends (the renderer goes).
  void End();

  uint64_t framesHeldForLoad() const { return _framesHeldForLoad; }

 private:
  // Asks for every picture the scene can show at the sizes the current screen draws them.
  void Prepare(const RenderFrame& frame, const WorldView& view, int w, int h, bool overFrames);

  SdlSpriteCache& _sprites;
  SdlTextCache& _text;
  SdlPictureSource& _source;
  uint64_t _spriteRevision = ~uint64_t(0);
  // What the prepared pictures were made for: their sizes follow from these.
  float _preparedPixelsPerUnit = 0;
  int _preparedViewportH = 0;
  std::vector<SpriteUse> _sceneSprites;  // of the scene last loaded, for a later resize
  std::vector<WantedPicture> _keys;
  bool _loadOverFrames = false;
  int _heldForLoad = 0;          // frames of the load under way that showed the last picture
  bool _keepingForLoad = false;  // large freed blocks are held for the load under way
  bool _loadBegun = false;       // a load over frames began in this frame
  bool _labelsDeferred = false;  // the load under way renders its labels in its next frame
  uint64_t _framesHeldForLoad = 0;
};

}  // namespace gelmo
