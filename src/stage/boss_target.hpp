// What the parts of a run beneath the bosses ask of the boss they meet: its hit points, whether
// it is in defence, and where it clings to the walls. The gelmo strikes it and dashes at it, the
// world controller keeps hazards off the wall it is on. Boss (bosses/boss.hpp) is the one
// implementation; it is found on the object tagged "Boss", as `Find<BossTarget>()`.
#pragma once

#include <optional>

namespace gelmo {

class BossTarget {
 public:
  int _hp = 1;             // set on each boss template
  bool isDefence = false;  // while true every change of the hit points is ignored

  int HP() const { return _hp; }
  // The hit-and-defeat rule: ignored in defence, stored while above 0, otherwise the defeat.
  virtual void SetHP(int value) = 0;

  // Where a boss that clings to the walls is (or is jumping to), for the gelmo's dash
  // attacks; a boss that keeps to the middle of the shaft has no such place.
  struct WallPlace {
    bool right = false;
    bool up = false;
  };
  virtual std::optional<WallPlace> WallPosition() const { return std::nullopt; }

 protected:
  BossTarget() = default;
  BossTarget(const BossTarget&) = default;
  BossTarget& operator=(const BossTarget&) = delete;
  ~BossTarget() = default;  // owned and destroyed as the component that implements it
};

}  // namespace gelmo
