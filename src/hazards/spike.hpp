#pragma once

#include "hazards/enemy.hpp"

namespace gelmo {

// A spike on a wall: it stays where it was placed and hurts the gelmo through Enemy's contact
// handler; the rising camera passes it.
class Spike : public Enemy {
 public:
  GELMO_COMPONENT(Spike)
};

}  // namespace gelmo
