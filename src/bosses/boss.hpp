// What the three bosses share: hit points, a defence flag, and the defeat (skin unlocked,
// run music back, the setting moved on, the boss removed).
#pragma once

#include <optional>

#include "hazards/enemy.hpp"

namespace gelmo {

class Boss : public Enemy {
 public:
  GELMO_COMPONENT(Boss)
  int _hp = 1;             // set on each boss template
  bool isDefence = false;  // while true every change of the hit points is ignored

  int HP() const { return _hp; }
  // The hit-and-defeat rule: ignored in defence, stored while above 0, otherwise the defeat.
  void SetHP(int value);

  // Where a boss that clings to the walls is (or is jumping to), for the gelmo's dash
  // attacks; a boss that keeps to the middle of the shaft has no such place.
  struct WallPlace {
    bool right = false;
    bool up = false;
  };
  virtual std::optional<WallPlace> WallPosition() const { return std::nullopt; }
};

}  // namespace gelmo
