#include "hazards/bullet.hpp"

#include "platform/time.hpp"

namespace gelmo {

void Bullet::FixedUpdate() {
  Transform& t = transform();
  t.localPosition -= t.up() * _speed * Time::fixedDeltaTime() * PauseFactor();
}

}  // namespace gelmo
