/*
 * On creation, publishes its owner through the controller's static `pointsPosition`, then hides
 * it.
 */
#include "tutorial/set_points_tutorial.hpp"

#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

void SetPointsTutorial::OnCreate() {
  TutorialController::pointsPosition = &owner();
  owner().SetShown(false);
}

}  // namespace gelmo
