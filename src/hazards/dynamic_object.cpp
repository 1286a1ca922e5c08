/*
 * Gives shaft objects two values read afresh on each call: the run's pause multiplier and the main
 * camera's local height.
 */
#include "hazards/dynamic_object.hpp"

#include "platform/render.hpp"
#include "run/main_controller.hpp"

namespace gelmo {

float DynamicObject::PauseFactor() {
  return MainController::instance->pause;
}

float DynamicObject::CameraHeight() {
  Camera* camera = Camera::main();
  GELMO_ASSERT(camera, "the run needs a main camera");
  return camera->transform().localPosition.y;
}

}  // namespace gelmo
