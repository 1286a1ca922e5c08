// Placeholder for the squirrel boss: only the two public flags the spawner and the player read.
// The real boss derives from Boss (and so from DynamicObject) and moves these flags as it jumps;
// it replaces this class and keeps these names.
#pragma once

#include "hazards/dynamic_object.hpp"

namespace gelmo {

class BossSquirrel : public DynamicObject {
 public:
  GELMO_COMPONENT(BossSquirrel)
  bool up = true;     // in (or moving to) the upper position
  bool right = true;  // on (or jumping to) the right wall
};

}  // namespace gelmo
