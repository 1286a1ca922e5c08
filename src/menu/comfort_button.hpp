// A button that steps one comfort setting (progress/comfort_settings.hpp) through its choices and
// names the current one on its label. It reads the setting when it starts and after its own
// clicks; the button and the label are on the same object or the label on a child.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class ComfortButton : public Component {
 public:
  GELMO_COMPONENT(ComfortButton)
  enum class Setting { Shake, Blinking, VibrationStrength };
  Setting setting = Setting::Shake;  // set in the scene

  void OnStart() override;
  // The next choice: shake full, half, none; blinking on, off; vibration 100 %, 60 %, 30 %.
  void Next();
  // The label's text for the stored value.
  static std::string Text(Setting setting);

 private:
  void Show();
  UiText* _label = nullptr;
};

}  // namespace gelmo
