/*
 * On creation, publishes its owner through the controller's static `powerUpPosition`, then hides
 * it.
 */
#include "tutorial/set_power_up_tutorial.hpp"

#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

void SetPowerUpTutorial::OnCreate() {
  TutorialController::powerUpPosition = &owner();
  owner().SetShown(false);
}

}  // namespace gelmo
