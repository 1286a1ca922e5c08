// What the three bosses share: hit points, a defence flag, and the defeat (skin unlocked,
// run music back, the setting moved on, the boss removed).
#pragma once

#include "hazards/enemy.hpp"
#include "stage/boss_target.hpp"

namespace gelmo {

// The hit points (`_hp`, `HP()`), the defence flag and the wall place (`WallPlace`,
// `WallPosition()`) are those of BossTarget, what the gelmo and the world controller see of a
// boss from below this folder.
class Boss : public Enemy, public BossTarget {
 public:
  GELMO_COMPONENT(Boss)

  void SetHP(int value) override;
};

}  // namespace gelmo
