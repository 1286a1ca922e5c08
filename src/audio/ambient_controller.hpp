#pragma once

#include "platform/audio_clip.hpp"
#include "platform/object.hpp"

namespace gelmo {

// Starts its scene's ambient loop on the live audio controller before its first frame.
class AmbientController : public Component {
 public:
  GELMO_COMPONENT(AmbientController)
  AudioClipId ambientClip = kNoClip;  // set in the scene
  void Start() override;
};

}  // namespace gelmo
