/*
 * On start, destroys its owner object if the tutorial is already complete.
 */
#include "tutorial/check_tutorial.hpp"

#include "tutorial/tutorial_data.hpp"

namespace gelmo {

void CheckTutorial::OnStart() {
  if (TutorialData::IsCompleteTutorial()) Destroy(&owner());
}

}  // namespace gelmo
