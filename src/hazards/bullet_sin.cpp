/*
 * Recomputes x from the current height on each step, so sideways drift never accumulates; only y
 * is integrated.
 */
#include "hazards/bullet_sin.hpp"

#include <cmath>
#include <string>

#include "audio/audio_controller.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"

namespace gelmo {

void BulletSin::OnStart() {
  if (owner().name().find("Pigeon") != std::string::npos) {
    AudioController::PlayPigeonWings();
    AudioController::PlayPigeonSinIdle();
  }
  coefficientSin = Random::Int(0, 2) == 0 ? 2.0f : -2.0f;
}

void BulletSin::OnStep() {
  const float side = IsRight() ? 1.0f : -1.0f;
  const float y = transform().position.y;
  // With side 1 and coefficient 2, a height 1 above the camera gives sin(0), so x is 0.
  const float x = side * coefficientSin * std::sin(y - CameraHeight() - 1.0f);
  transform().position = {x, y - _speed * Time::stepTime() * PauseFactor(), 0};
}

}  // namespace gelmo
