// Fits the main camera's orthographic view to the screen so that the shaft's visible width is
// the same on every screen shape: the reference screen shows 10 world units of height, and a
// narrower screen shows more height instead of less width.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace gelmo {

class CameraController : public Component {
 public:
  GELMO_COMPONENT(CameraController)

  // Set in the scene: the reference screen size (width, height) in pixels.
  Vector2 _baseResolution{1080, 1920};

  void OnCreate() override;
};

}  // namespace gelmo
