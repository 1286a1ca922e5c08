#include "run/camera_controller.hpp"

#include "platform/assert.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"

namespace gelmo {

void CameraController::OnCreate() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the camera fit needs a main camera");
  const float baseAspect = _baseResolution.x / _baseResolution.y;
  const float screenAspect = float(Display::width()) / float(Display::height());
  camera->halfHeight = baseAspect / screenAspect * 5.0f;
}

}  // namespace gelmo
