// The tutorial's finger: sweeps between two points on real time (so it moves while the game is
// frozen), dwelling at the ends: k = sin²(2t), one sweep there and back every π/2 seconds.
// On a UI element it moves the element's rect; elsewhere its local position.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace gelmo {

class FingerMotion : public Component {
 public:
  GELMO_COMPONENT(FingerMotion)

  Vector2 position1;
  Vector2 position2;
  bool IsEnable = false;

  // --- set in the scene ---------------------------------------------------------------
  Ref<SceneObject> upObject;
  Ref<SceneObject> rightObject;

  const Ref<SceneObject>& UpObject() const { return upObject; }
  const Ref<SceneObject>& RightObject() const { return rightObject; }

  void OnFrame() override;
  // The point of the sweep at real time t.
  Vector2 PositionAt(double t) const;
};

}  // namespace gelmo
