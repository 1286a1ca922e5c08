#include "hazards/bullet_sin.hpp"

#include <cmath>
#include <string>

#include "audio/audio_controller.hpp"
#include "platform/random.hpp"
#include "platform/time.hpp"

namespace gelmo {

void BulletSin::Start() {
  if (gameObject().name().find("Pigeon") != std::string::npos) {
    AudioController::PlayPigeonWings();
    AudioController::PlayPigeonSinIdle();
  }
  coefficientSin = Random::Range(0, 2) == 0 ? 2.0f : -2.0f;
}

void BulletSin::FixedUpdate() {
  const float side = IsRight() ? 1.0f : -1.0f;
  const float y = transform().localPosition.y;
  const float x = side * coefficientSin * std::sin(y - CameraHeight() - 1.0f);
  transform().localPosition = {x, y - _speed * Time::fixedDeltaTime() * PauseFactor(), 0};
}

}  // namespace gelmo
