#pragma once

#include "hazards/enemy.hpp"
#include "platform/animator.hpp"

namespace gelmo {

// A spike whose strike is an animation: on touching the gelmo it calls out (the city variant
// with the pigeon's tent sound, the others with a bird voice), reports the hit and strikes.
// The call and the strike happen whether or not the player takes the hit.
class SpikeMoving : public Enemy {
 public:
  GELMO_COMPONENT(SpikeMoving)
  // The animator id of "Attack", computed when the class is first used.
  static inline const int Attack = Animator::NameId("Attack");

  void OnContactBegin(TriggerBox& other) override;
};

}  // namespace gelmo
