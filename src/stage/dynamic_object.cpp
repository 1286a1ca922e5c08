/*
 * Looks up the run's pause factor and the main camera's local height afresh on each call;
 * PauseFactor needs a registered controller.
 */
#include "stage/dynamic_object.hpp"

#include "platform/render.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

float DynamicObject::PauseFactor() {
  return MainController::instance->pause;
}

float DynamicObject::CameraHeight() {
  Camera* camera = Camera::Current();
  GELMO_ASSERT(camera, "the run needs a main camera");
  return camera->transform().position.y;
}

}  // namespace gelmo
