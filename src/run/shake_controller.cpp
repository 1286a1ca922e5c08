#include "run/shake_controller.hpp"

#include "platform/assert.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "run/main_controller.hpp"

namespace gelmo {

void ShakeController::Start() {
  GELMO_ASSERT(_camTransform.alive(), "the shake needs the camera node");
  Application::SetTargetFrameRate(60);
  _originalPos = _camTransform->localPosition;
}

void ShakeController::FixedUpdate() {
  _originalPos += Vector3{0, kRiseSpeed * Time::deltaTime() * MainController::instance->pause, 0};
}

void ShakeController::Update() {
  if (!_camTransform) return;
  if (_shakeDuration > 0) {
    _camTransform->localPosition = _originalPos + Random::insideUnitSphere() * _shakeAmount;
    // Frame time is game time: a shake in progress waits out a time scale of 0.
    _shakeDuration -= Time::deltaTime() * _decreaseFactor;
  } else {
    _shakeDuration = 0;
    _camTransform->localPosition = _originalPos;
  }
}

}  // namespace gelmo
