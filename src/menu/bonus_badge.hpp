// The tag on a bonus button of the pre-game screen saying what is held for the next run:
// "1/3" extra lives, "ON" for the power and double-coins bonuses. It sits on the button and hides
// the tag while nothing is held; the label is written only when the saved value changes.
#pragma once

#include <string_view>

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class BonusBadge : public Component {
 public:
  GELMO_COMPONENT(BonusBadge)
  std::string_view key;  // a SaveKeys key with fallback 0
  int cap = 1;           // above 1 the count is shown out of the cap
  Ref<SceneObject> badge;
  Ref<UiText> label;

  void OnFrame() override;

 private:
  int _shown = -1;
};

}  // namespace gelmo
