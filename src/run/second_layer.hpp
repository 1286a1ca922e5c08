#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The farther background layer: drifts down against its parent at 0.25 units per second of
// game time, standing still while the run is paused.
class SecondLayer : public Component {
 public:
  GELMO_COMPONENT(SecondLayer)
  static constexpr float kSpeed = 0.25f;
  void OnStep() override;
};

}  // namespace gelmo
