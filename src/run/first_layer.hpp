#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The nearer background layer: drifts down against its parent at 0.8 units per second of game
// time, standing still while the run is paused.
class FirstLayer : public Component {
 public:
  GELMO_COMPONENT(FirstLayer)
  static constexpr float kSpeed = 0.8f;
  void OnStep() override;
};

}  // namespace gelmo
