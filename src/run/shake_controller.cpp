#include "run/shake_controller.hpp"

#include "platform/assert.hpp"
#include "platform/random.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "progress/comfort_settings.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void ShakeController::OnStart() {
  GELMO_ASSERT(_camTransform.alive(), "the shake needs the camera node");
  Display::SetFrameRate(60);
  _originalPos = _camTransform->position;
}

void ShakeController::OnStep() {
  _originalPos += Vector3{0, kRiseSpeed * Time::frameTime() * MainController::instance->pause, 0};
}

void ShakeController::OnFrame() {
  if (!_camTransform) return;
  if (_shakeDuration > 0) {
    // The comfort setting shrinks what is shown, never the draw: the same seed plays the same
    // run whatever a player chose.
    _camTransform->position =
        _originalPos + Random::InUnitSphere() * (_shakeAmount * ComfortSettings::ShakeScale());
    // Frame time is game time: a shake in progress waits out a time scale of 0.
    _shakeDuration -= Time::frameTime() * _decreaseFactor;
  } else {
    _shakeDuration = 0;
    _camTransform->position = _originalPos;
  }
}

}  // namespace gelmo
