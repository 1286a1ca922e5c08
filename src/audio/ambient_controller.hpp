#pragma once

#include "platform/clip_bank.hpp"
#include "platform/object.hpp"

namespace gelmo {

// Starts its scene's ambient loop on the live audio controller before its first frame.
class AmbientController : public Component {
 public:
  GELMO_COMPONENT(AmbientController)
  ClipId ambientClip = kNoClip;  // set in the scene
  void OnStart() override;
};

}  // namespace gelmo
