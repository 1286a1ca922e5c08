#pragma once

#include "platform/object.hpp"

namespace gelmo {

// A boss's hand: a hit zone on a boss template's child objects that harms the gelmo on touch,
// unless the gelmo is in the middle of a move that blocks input (its `_block`).
class BossHand : public Component {
 public:
  GELMO_COMPONENT(BossHand)
  void OnContactBegin(TriggerBox& other) override;
};

}  // namespace gelmo
