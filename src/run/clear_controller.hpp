#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The clean-up area below the view: every body tagged "Enemy" that enters it is destroyed;
// anything else passes.
class ClearController : public Component {
 public:
  GELMO_COMPONENT(ClearController)
  void OnContactBegin(TriggerBox& other) override;
};

}  // namespace gelmo
