/*
 * At start, hooks its object's button so a click resets both tutorial flags; without a button it
 * does nothing.
 */
#include "tutorial/remove_tutorial.hpp"

#include "platform/ui.hpp"
#include "tutorial/tutorial_data.hpp"

namespace gelmo {

void RemoveTutorial::OnStart() {
  if (auto* button = Find<UiButton>())
    button->OnClick([] {
      TutorialData::SetIsCompleteTutorial(false);
      TutorialData::SetIsCompleteBossTutorial(false);
    });
}

}  // namespace gelmo
