// A zone in the shaft: the gelmo's body entering it shows a step of the tutorial, or ends the
// tutorial for the end zone. Other bodies are ignored. A zone reached while no tutorial is
// active (the boss step ended it early, or it was already complete) does nothing: a step
// shown then could never be resolved and the game would stay frozen.
//
// A step freezes the game, and a move under way at time scale 0 holds the input block for
// good (a hop repeated just as the gelmo reaches the next zone would stop halfway). So the
// zone shows its step only once the gelmo's move under way has ended.
#pragma once

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class TutorialStepTrigger : public Component {
 public:
  GELMO_COMPONENT(TutorialStepTrigger)

  int indexStep = 0;
  bool isTutorialEnd = false;

  void OnContactBegin(TriggerBox& other) override;

 private:
  Routine Fire();
  bool _fired = false;
};

}  // namespace gelmo
