#pragma once

#include "hazards/enemy.hpp"

namespace gelmo {

// The straight projectile: each physics step it moves against its own up axis by its speed.
// The spawner mirrors left-side copies by their horizontal scale only, which leaves the up
// axis alone, so both sides fall straight down the shaft.
class Bullet : public Enemy {
 public:
  GELMO_COMPONENT(Bullet)
  void OnStep() override;
};

}  // namespace gelmo
