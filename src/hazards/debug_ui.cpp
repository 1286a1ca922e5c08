#include "hazards/debug_ui.hpp"

#include "player/player_controller.hpp"

namespace gelmo {

void DebugUI::OnCreate() {
  SceneObject* gelmo = FindTagged("Player");
  playerController = gelmo ? gelmo->Find<PlayerController>() : nullptr;
}

void DebugUI::OnFrame() {
  GELMO_ASSERT(!HPs.empty(), "the life indicator needs at least one indicator object");
  GELMO_ASSERT(playerController.alive(), "the life indicator needs the gelmo (an object tagged Player)");
  // Each indicator is switched once to its final state: hiding all and showing some again
  // would disable and re-enable the shown ones every frame.
  const size_t count = HPs.size();
  const size_t n = size_t(playerController->AdditionPower());
  for (size_t i = 0; i < count; ++i) {
    const bool shown = n >= count ? i == count - 1 : i < n;
    if (HPs[i]->shownSelf() != shown) HPs[i]->SetShown(shown);
  }
}

}  // namespace gelmo
