// Fits the main camera's orthographic view to the screen so that the shaft's visible width is
// the same on every screen shape: the reference screen shows 10 world units of height, and a
// narrower screen shows more height instead of less width. A screen wider than the reference
// would show so little height that the gelmo, 3.5 units below the camera, left the picture:
// the view never shows less than kMinHalfHeight above and below the camera, and the walls are
// drawn wide enough for the extra width that then shows.
//
// The fit is made when the camera is created and made again whenever the screen changes shape
// (a resized window, a rotated or folded phone), at the end of that frame, before it is drawn.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace gelmo {

class CameraController : public Component {
 public:
  GELMO_COMPONENT(CameraController)

  // Set in the scene: the reference screen size (width, height) in pixels.
  Vector2 _baseResolution{1080, 1920};

  // The least half height of the view: the gelmo's lower position and its body stay inside.
  static constexpr float kMinHalfHeight = 4.5f;
  // The half height for a screen of the given size in pixels.
  static float HalfHeightFor(Vector2 baseResolution, int screenWidth, int screenHeight);

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  void Fit();
  int _fittedWidth = 0, _fittedHeight = 0;
};

}  // namespace gelmo
