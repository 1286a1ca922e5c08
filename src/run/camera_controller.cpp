/*
 * Remembers the screen size it last fitted and refits at frame end only when width or height
 * differs, so an unchanged screen costs two comparisons.
 */
#include "run/camera_controller.hpp"

#include <algorithm>

#include "platform/assert.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"

namespace gelmo {

float CameraController::HalfHeightFor(Vector2 baseResolution, int screenWidth, int screenHeight) {
  const float baseAspect = baseResolution.x / baseResolution.y;
  const float screenAspect = float(screenWidth) / float(std::max(screenHeight, 1));
  // A 1080 x 2400 screen has aspect 0.45 against 0.5625, so the half height is 1.25 * 5 = 6.25; a
  // square one would get 2.81 and is raised to 4.5.
  return std::max(baseAspect / screenAspect * 5.0f, kMinHalfHeight);
}

void CameraController::Fit() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the camera fit needs a main camera");
  _fittedWidth = Display::width();
  _fittedHeight = Display::height();
  camera->halfHeight = HalfHeightFor(_baseResolution, _fittedWidth, _fittedHeight);
}

void CameraController::OnCreate() {
  Fit();
}

void CameraController::OnAfterFrame() {
  // A minimised window reports no size: the last fit stands.
  if (Display::width() <= 0 || Display::height() <= 0) return;
  if (Display::width() != _fittedWidth || Display::height() != _fittedHeight) Fit();
}

}  // namespace gelmo
