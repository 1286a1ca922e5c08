// The group of tutorial-only objects (the trigger zones above all, the tutorial power-up and
// its marker): removed with everything under it once the tutorial is complete, so no zone
// fires in later runs.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class CheckTutorial : public Component {
 public:
  GELMO_COMPONENT(CheckTutorial)
  void OnStart() override;
};

}  // namespace gelmo
