// The control that shows the tutorial again: a click clears both completion flags, so the
// next run starts on the first step and the next owl shows the boss step.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class RemoveTutorial : public Component {
 public:
  GELMO_COMPONENT(RemoveTutorial)
  void OnStart() override;
};

}  // namespace gelmo
