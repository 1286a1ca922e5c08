// A wall copy that removes itself once it has fallen 40 units below the camera. A left wall
// lays the next pair on its way out, so the shaft grows one pair per pair removed. Heights are
// compared once per second of game time.
#pragma once

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class Wall : public Component {
 public:
  GELMO_COMPONENT(Wall)
  static constexpr float kRemoveDistance = 40.0f;
  void OnStart() override;
  Routine DestroyControl();
};

}  // namespace gelmo
