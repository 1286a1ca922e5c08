/*
 * Turns the player's contact with a zone into a tutorial step or the tutorial's end. The contact
 * only starts a routine, which waits frame by frame until the player's move is over and looks up
 * the controller and the active state after that wait, not before.
 */
#include "tutorial/tutorial_step_trigger.hpp"

#include <string>

#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

namespace {

bool GelmoMoving() {
  MainController* main = MainController::instance.get();
  PlayerController* p = main ? main->PlayerController() : nullptr;
  return p && p->_block;
}

}  // namespace

void TutorialStepTrigger::OnContactBegin(TriggerBox& other) {
  if (!other.owner().HasTag("Player") || _fired) return;
  // Further contacts during the wait are dropped; Fire clears the flag ahead of all its exits.
  _fired = true;
  StartRoutine(Fire());
}

Routine TutorialStepTrigger::Fire() {
  while (GelmoMoving()) co_yield WaitEndOfFrame();
  _fired = false;
  TutorialController* c = TutorialController::Instance.get();
  if (!c) co_return;
  if (!TutorialController::IsActive()) {
    Log::Line(std::string("tutorial: zone ") + (isTutorialEnd ? "end" : std::to_string(indexStep)) +
              " reached with no tutorial active; ignored");
    co_return;
  }
  if (isTutorialEnd) c->TutorialEnd();
  else c->ShowStep(indexStep, 0);
}

}  // namespace gelmo
