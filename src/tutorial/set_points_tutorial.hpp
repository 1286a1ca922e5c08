// Registers its object as the tutorial's score marker when it is created, and hides it until a
// step shows it.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class SetPointsTutorial : public Component {
 public:
  GELMO_COMPONENT(SetPointsTutorial)
  void OnCreate() override;
};

}  // namespace gelmo
