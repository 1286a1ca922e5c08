// The squirrel boss. For now only the two public flags the spawner and the player read; its
// appearance, its moves between the four places and its own contact handler come later and
// keep these names.
#pragma once

#include "bosses/boss.hpp"

namespace gelmo {

class BossSquirrel : public Boss {
 public:
  GELMO_COMPONENT(BossSquirrel)
  bool up = true;     // in (or moving to) the upper position
  bool right = true;  // on (or jumping to) the right wall
};

}  // namespace gelmo
