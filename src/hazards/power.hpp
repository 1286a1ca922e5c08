// The power-up: it stays where it was placed, and the gelmo takes it by touching it. Each
// pickup raises the gelmo's power level (which is also its number of lives) by one, up to 4,
// adds points that grow with the new level, and at the top level raises the strength of its
// strikes on bosses.
#pragma once

#include "stage/dynamic_object.hpp"

namespace gelmo {

class Power : public DynamicObject {
 public:
  GELMO_COMPONENT(Power)

  // Points per pickup by the new level (index 1 to 4), times the score counter's modifier.
  static constexpr int kPoints[5] = {0, 2, 5, 10, 20};
  static constexpr int kTopLevel = 4;

  void OnContactBegin(TriggerBox& other) override;
};

}  // namespace gelmo
