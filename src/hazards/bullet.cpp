/*
 * Falls by speed times step time, held still at pause factor zero.
 */
#include "hazards/bullet.hpp"

#include "platform/time.hpp"

namespace gelmo {

void Bullet::OnStep() {
  Transform& t = transform();
  t.position -= t.up() * _speed * Time::stepTime() * PauseFactor();
}

}  // namespace gelmo
