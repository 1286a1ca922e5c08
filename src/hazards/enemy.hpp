// Everything in the shaft that hurts the gelmo: on contact with the body tagged "Player" it
// reports a hit to the player, who decides what the hit does.
#pragma once

#include "stage/dynamic_object.hpp"

namespace gelmo {

class PlayerController;

class Enemy : public DynamicObject {
 public:
  GELMO_COMPONENT(Enemy)
  // The contact handler; the moving spike and the squirrel boss override it.
  void OnContactBegin(TriggerBox& other) override;

 protected:
  // The player to report a hit to when `other` is the gelmo's body, else null.
  static PlayerController* TouchedPlayer(TriggerBox& other);
};

}  // namespace gelmo
