// The pre-game screen's start: loads the run and counts it (the count is flushed at once and
// unlocks skins at 100 and 200 runs). While the menu is up the screen never dims.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class StartButton : public Component {
 public:
  GELMO_COMPONENT(StartButton)
  static constexpr int kRunSceneIndex = 1;

  void OnStart() override;
  void StartGame();
  // The daily shaft of today (UTC), counted as any run started here.
  void StartDaily();
};

}  // namespace gelmo
