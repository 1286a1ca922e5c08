// Registers its object as the tutorial's power-up marker when it is created, and hides it
// until a step shows it.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class SetPowerUpTutorial : public Component {
 public:
  GELMO_COMPONENT(SetPowerUpTutorial)
  void OnCreate() override;
};

}  // namespace gelmo
