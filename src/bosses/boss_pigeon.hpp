// The pigeon boss. It drops in from above the shaft and hovers in the middle near the top of
// the view, at first a passive target. Once it has lost half its hit points it turns
// aggressive for good: a defence window in which hits glance off, a warning, then an attack in
// which its body reaches down the shaft while both hands sweep down and back up.
//
// Every wait is on real time and every movement on frame time times the pause factor, so a
// frozen game still walks the cycle through its windows while the reach itself stands still.
// The hand and body areas are found on the copy at OnCreate (the hands by their child names),
// since the routines stretch and move the copy's own boxes, never the template's.
#pragma once

#include "bosses/boss.hpp"
#include "platform/animator.hpp"
#include "platform/physics.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class BossPigeon : public Boss {
 public:
  GELMO_COMPONENT(BossPigeon)

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnStep() override;
  void OnAfterFrame() override;

  // The entry from above; ends by starting the attack cycle.
  Routine ShowBoss();
  // The attack cycle, endless; idles until the pigeon has been activated.
  Routine BossLoop();

  int maxHP = 0;             // the hit points it started with, taken before the first frame
  bool isActivated = false;  // lost half its hit points; the attack cycle runs from then on
  Ref<TriggerBox> leftBox;   // the left hand's area, on the child "leftHand"
  Ref<TriggerBox> rightBox;  // the right hand's area, on the child "rightHand"

  static constexpr float kEntryY = 6;
  static constexpr float kHoverY = 4;
  static constexpr float kReachHeight = 4.4f;  // the body's height at the bottom of a reach
  static constexpr Vector2 kRestBody{1, 0.5f};
  static constexpr Vector2 kRestHand{0, 2};

  // The body: the first box area on the pigeon's own object.
  TriggerBox* Body() const { return _body.get(); }

 private:
  void FireTrigger(const char* trigger);
  // 10 units per second of frame time, held by the pause factor.
  float ReachStep() const;
  void MoveHands(float dy);

  Ref<Animator> _animator;  // on the child picture
  Ref<TriggerBox> _body;
};

}  // namespace gelmo
