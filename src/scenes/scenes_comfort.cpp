#include "scenes/scenes_comfort.hpp"

#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/comfort_button.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo::scenes {

void AddComfortSettings() {
  constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
  struct Entry {
    const char* name;
    ComfortButton::Setting setting;
  };
  for (Entry e : {Entry{"ShakeButton", ComfortButton::Setting::Shake},
                  Entry{"BlinkingButton", ComfortButton::Setting::Blinking},
                  Entry{"BuzzButton", ComfortButton::Setting::VibrationStrength}}) {
    SceneObject* o = AddSidePanelControl(e.name);
    AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
    // The button plays the click; the comfort button wires its own change at its start.
    AddButton(o, [] { AudioController::PlayButtonClick(); });
    SceneObject* label =
        UiElement(std::string(e.name) + "Text", &o->transform(), Anchored({0.5f, 0.5f}, {0, 3}, {146, 130}));
    AddText(label, "", 24, kInk);  // "BLINKING" fits the square button at this size
    o->Add<ComfortButton>()->setting = e.setting;
  }
}

}  // namespace gelmo::scenes
