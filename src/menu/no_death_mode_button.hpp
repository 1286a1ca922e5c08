// Developer control: switches the player's immortality on and off. Its label names what the
// next click does. The switch is not saved; it lasts until the app ends.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class NoDeathModeButton : public Component {
 public:
  GELMO_COMPONENT(NoDeathModeButton)
  Ref<UiText> currentText;

  void OnStart() override;
  void ViewStatusButton();
};

}  // namespace gelmo
