// The life indicator: a row of indicator objects showing the gelmo's power level, which is
// also its number of lives. Levels below the row's length show that many indicators from the
// start of the row; a level that fills the row shows only its last indicator.
#pragma once

#include <vector>

#include "platform/object.hpp"

namespace gelmo {

class PlayerController;

class DebugUI : public Component {
 public:
  GELMO_COMPONENT(DebugUI)
  std::vector<SceneObject*> HPs;           // the indicators, in display order; at least one
  Ref<PlayerController> playerController;  // taken from the body tagged "Player" at creation

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace gelmo
