// The sine-path projectile. Its horizontal place is not an offset from where it was spawned
// but a function of its height against the camera: x = side x coefficientSin x sin(y - c - 1),
// c the camera's height. From its first step it sits on a curve of amplitude 2 about the
// shaft's centre line; as it falls and the camera rises the phase runs at (speed + 5) radians
// per second of game time, and both stand still while the run is paused.
#pragma once

#include "hazards/enemy.hpp"

namespace gelmo {

class BulletSin : public Enemy {
 public:
  GELMO_COMPONENT(BulletSin)
  float coefficientSin = 2;  // amplitude and direction, +2 or -2; drawn before the first frame

  void OnStart() override;
  void OnStep() override;
};

}  // namespace gelmo
