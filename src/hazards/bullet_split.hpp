// The splitting projectile. It falls like a straight one until it is 10 units above the
// camera or lower, then bursts: the "Boom" animation plays while it keeps falling for 0.5 s
// of game time, and it is replaced by two projectiles at its place, a straight one that goes
// on down and an angled one, six times as fast, aimed across the shaft at the opposite wall
// just above the gelmo. It bursts once: `_isBoomed` is never cleared.
#pragma once

#include "hazards/enemy.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class BulletSplit : public Enemy {
 public:
  GELMO_COMPONENT(BulletSplit)
  SceneObject* BulletTemplate = nullptr;       // the straight copy
  SceneObject* BulletTemplateAngle = nullptr;  // the angled copy

  static constexpr float kSplitHeight = 10.0f;  // above the camera
  static constexpr float kBurstSeconds = 0.5f;  // game time
  static constexpr float kAngleSpeedFactor = 6.0f;
  static constexpr float kWallX = 2.06f;

  bool IsBoomed() const { return _isBoomed; }

  void OnStep() override;
  Routine Divide();

 private:
  bool _isBoomed = false;
};

}  // namespace gelmo
