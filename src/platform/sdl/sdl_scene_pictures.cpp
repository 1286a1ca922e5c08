#include "platform/sdl/sdl_scene_pictures.hpp"

#include <utility>

#include "platform/sdl/sdl_memory.hpp"

namespace gelmo {

ScenePictures::Step ScenePictures::Update(const RenderFrame& frame, const WorldView& view, int w, int h,
                                          uint64_t frameNumber, bool lastShown) {
  Step step;
  bool prepare = frame.sceneChanged;
  if (_spriteRevision != Sprites::Revision()) {
    _sprites.Rebuild();
    _spriteRevision = Sprites::Revision();
    prepare = true;
  }
  // A frame boundary: pictures made in the background since the last frame join in. One may
  // take the place of a picture drawn from the base texture: the frame is drawn afresh then.
  step.adopted = _sprites.Adopt() > 0;
  const bool hasScreen = w > 0 && h > 0;
  // The pictures made afresh below take the memory of those they replace, which is already the
  // program's: fresh memory faults in page by page (see sdl_memory.hpp).
  bool keeping = _keepingForLoad;
  auto clearPrepared = [&] {
    if (!keeping) SdlMemory::KeepFreedBlocks();
    keeping = true;
    _sprites.ClearPrepared();
  };
  // Prepared pictures are sized for one screen scale; another one needs them made afresh.
  if (hasScreen &&
      ((frame.hasCamera && view.pixelsPerUnit != _preparedPixelsPerUnit) || h != _preparedViewportH)) {
    if (frame.hasCamera) _preparedPixelsPerUnit = view.pixelsPerUnit;
    _preparedViewportH = h;
    clearPrepared();
    prepare = true;
  }
  if (frame.sceneChanged) {
    _sceneSprites = frame.sceneSprites;
    // Pictures are made for the scene that shows them: the last scene's go before this one's
    // are made, so two scenes' worth are never held at once.
    if (hasScreen) clearPrepared();
    prepare = true;
  } else if (frame.sceneSpritesChanged) {
    // The same scene lists other pictures now: those it left behind go, the new ones are made.
    for (const SpriteUse& u : _sceneSprites) {
      bool kept = false;
      for (const SpriteUse& n : frame.sceneSprites) kept = kept || n.sprite == u.sprite;
      if (!kept) _sprites.DropPrepared(u.sprite);
    }
    _sceneSprites = frame.sceneSprites;
    prepare = true;
  }
  step.prepared = prepare;
  // Over frames at a scene load where the output still shows the last picture, if asked for.
  // Within a scene (a new setting's pictures) play must not stop: those are made at once.
  if (hasScreen && prepare) Prepare(frame, view, w, h, frame.sceneChanged && _loadOverFrames && lastShown);
  const float labelScale = frame.screenHeight > 0 ? float(h) / float(frame.screenHeight) : 1.0f;
  if (hasScreen && frame.sceneChanged) {
    _text.NewScene();
    _text.PrepareAhead(frame.sceneUi, labelScale);
    // Over frames the labels it shows are rendered in the load's second frame, held as well.
    _labelsDeferred = _loadBegun && _sprites.Loading();
    if (!_labelsDeferred) _text.PrepareLabels(frame.ui, labelScale, frameNumber);
  }
  // A scene loaded over frames: the output goes on showing the last picture until every picture
  // the new scene's first frame draws is made, for a bounded number of frames.
  if (_sprites.Loading()) {
    // The frame that began the load has dropped the last scene's pictures and listed the new
    // one's; the next renders its labels; its first textures come after, so no frame does all
    // of it.
    const bool begun = std::exchange(_loadBegun, false);
    const bool labels = !begun && std::exchange(_labelsDeferred, false);
    if (labels) _text.PrepareLabels(frame.ui, labelScale, frameNumber);
    if (begun || labels || !_sprites.PrepareStep()) {
      if (_heldForLoad < kMostFramesHeldForLoad) {
        ++_heldForLoad;
        ++_framesHeldForLoad;
        _keepingForLoad = keeping;
        step.held = true;
        return step;
      }
      _sprites.FinishLoad();
    }
  }
  _heldForLoad = 0;
  _keepingForLoad = false;
  if (keeping) SdlMemory::ReleaseKept();
  // A load that ended before its labels had their frame.
  if (std::exchange(_labelsDeferred, false)) _text.PrepareLabels(frame.ui, labelScale, frameNumber);
  // Labels the scene may show later, a few a frame once its load is over.
  if (!prepare) _text.RenderAhead(frameNumber);
  return step;
}

void ScenePictures::Prepare(const RenderFrame& frame, const WorldView& view, int w, int h, bool overFrames) {
  // What this frame draws is made now, on several threads (or over frames); what the scene may
  // show later is made in the background, long before it first shows.
  _keys.clear();
  FramePlan::PicturesDrawn(frame, view, w, h, _source, _keys);
  if (overFrames) {
    _sprites.PrepareBegin(_keys);
    _loadBegun = true;
  } else {
    _sprites.PrepareNow(_keys);
  }
  _keys.clear();
  FramePlan::PicturesLater(frame, _sceneSprites, view, w, h, _source, _keys);
  _sprites.PrepareSoon(_keys);
}

void ScenePictures::End() {
  if (_keepingForLoad) SdlMemory::ReleaseKept();
  _keepingForLoad = false;
}

}  // namespace gelmo
