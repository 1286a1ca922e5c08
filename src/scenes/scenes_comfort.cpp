#include "scenes/scenes_comfort.hpp"

#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/comfort_button.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo::scenes {

void AddComfortSettings(Transform* canvas) {
  constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
  constexpr Vector2 kSize{300, 110};
  struct Entry {
    const char* name;
    ComfortButton::Setting setting;
    float x;
  };
  for (Entry e : {Entry{"ShakeButton", ComfortButton::Setting::Shake, -330},
                  Entry{"BlinkingButton", ComfortButton::Setting::Blinking, 0},
                  Entry{"BuzzButton", ComfortButton::Setting::VibrationStrength, 330}}) {
    SceneObject* o = UiElement(e.name, canvas, Anchored({0.5f, 0}, {e.x, 95}, kSize));
    AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
    // The button plays the click; the comfort button wires its own change at its start.
    AddButton(o, [] { AudioController::PlayButtonClick(); });
    SceneObject* label =
        UiElement(std::string(e.name) + "Text", &o->transform(), Anchored({0.5f, 0.5f}, {0, 3}, {280, 90}));
    AddText(label, "", 37, kInk);
    o->Add<ComfortButton>()->setting = e.setting;
  }
}

}  // namespace gelmo::scenes
