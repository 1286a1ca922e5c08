// The owl boss. It enters from above the shaft and then hovers four units above the camera,
// placing the shaft's hazards itself in fixed patterns while it lives (the regular spawner
// stays idle for as long as an owl is alive). Every seven seconds or so it swoops: slides to
// one wall, dives down along it out of view, and comes back from the top.
//
// All of its waits are on real time, so patterns and swoops keep their rhythm while the time
// scale is 0; its movements are scaled by the frame time and the pause factor, so they stand
// still meanwhile. Its position is kept as offsets from the main camera and rewritten every
// frame, which is why the routines only ever move `_offsetX` and `_offsetY`.
#pragma once

#include <vector>

#include "bosses/boss.hpp"
#include "platform/animator.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class BossOwl : public Boss {
 public:
  GELMO_COMPONENT(BossOwl)
  BossOwl();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // The entry from above; ends by starting the two loops below and the tutorial's boss step.
  Routine ShowBoss();
  // The pattern spawning, endless; holds still while a swoop runs.
  Routine BossLoop();
  // The swoop rhythm, endless.
  Routine AttackLoop();
  // One swoop: to a wall, down through the shaft, back from the top.
  Routine Attack();

  // A step of a pattern: x is the enemy type for the right wall, y the one for the left wall,
  // -1 for nothing on that wall.
  using Pattern = std::vector<Vector2>;

  int _currentEnemy = 0;    // next step of the current pattern
  int _currentPattern = 0;  // index into _patterns
  bool isAttack = false;    // a swoop is under way; the pattern spawning waits meanwhile
  std::vector<Pattern> _patterns;

  // Where the entry and a swoop's return settle, and where a swoop goes.
  static constexpr float kEntryY = 6;
  static constexpr float kHoverY = 4;
  static constexpr float kWallX = 1.75f;
  static constexpr float kDiveBottomY = -6;

 private:
  void FireTrigger(const char* trigger);
  float MoveStep(float speed) const;

  Ref<Animator> _animator;  // on the child picture; found at OnCreate
};

}  // namespace gelmo
