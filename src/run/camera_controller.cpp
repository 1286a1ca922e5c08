#include "run/camera_controller.hpp"

#include "platform/assert.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"

namespace gelmo {

void CameraController::Awake() {
  Camera* camera = Camera::main();
  GELMO_ASSERT(camera, "the camera fit needs a main camera");
  const float baseAspect = _baseResolution.x / _baseResolution.y;
  const float screenAspect = float(Screen::width()) / float(Screen::height());
  camera->orthographicSize = baseAspect / screenAspect * 5.0f;
}

}  // namespace gelmo
