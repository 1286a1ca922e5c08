/*
 * A click moves one stored comfort setting to its next choice. Next writes through ComfortSettings
 * and ends in Show, which has Text read the setting back, so the label shows what was stored
 * rather than what was asked for.
 */
#include "menu/comfort_button.hpp"

#include <cmath>

#include "progress/comfort_settings.hpp"

namespace gelmo {

void ComfortButton::OnStart() {
  _label = owner().FindInChildren<UiText>();
  // The handler holds a Ref and checks it, so a click after the component is gone does nothing.
  Ref<ComfortButton> self(this);
  if (UiButton* button = Find<UiButton>())
    button->OnClick([self] {
      if (ComfortButton* b = self.get()) b->Next();
    });
  Show();
}

void ComfortButton::Next() {
  switch (setting) {
    case Setting::Shake:
      switch (ComfortSettings::Shake()) {
        case ShakeLevel::Full: ComfortSettings::SetShake(ShakeLevel::Half); break;
        case ShakeLevel::Half: ComfortSettings::SetShake(ShakeLevel::None); break;
        case ShakeLevel::None: ComfortSettings::SetShake(ShakeLevel::Full); break;
      }
      break;
    case Setting::Blinking: ComfortSettings::SetNoBlinking(!ComfortSettings::NoBlinking()); break;
    case Setting::VibrationStrength: {
      // The next weaker strength offered; below the weakest, back to full. A stored strength
      // between two offered ones steps to the weaker of them.
      const float now = ComfortSettings::VibrationStrength();
      float next = ComfortSettings::kStrengths[0];
      // Takes the first match, so kStrengths must run from strongest to weakest. The 0.001 keeps a
      // rounding error from matching the current step again: from 0.6, 1.0 and 0.6 are passed over
      // and 0.3 is taken.
      for (float s : ComfortSettings::kStrengths)
        if (s < now - 0.001f) {
          next = s;
          break;
        }
      ComfortSettings::SetVibrationStrength(next);
      break;
    }
  }
  Show();
}

std::string ComfortButton::Text(Setting setting) {
  switch (setting) {
    case Setting::Shake:
      switch (ComfortSettings::Shake()) {
        case ShakeLevel::Full: return "SHAKE FULL";
        case ShakeLevel::Half: return "SHAKE HALF";
        case ShakeLevel::None: return "NO SHAKE";
      }
      break;
    case Setting::Blinking: return ComfortSettings::NoBlinking() ? "NO BLINKING" : "BLINKING ON";
    case Setting::VibrationStrength:
      return "BUZZ " + std::to_string(int(std::lround(ComfortSettings::VibrationStrength() * 100))) + "%";
  }
  return {};
}

void ComfortButton::Show() {
  if (!_label) return;
  // Shown on two lines, to fit a square button: "SHAKE\nFULL".
  std::string text = Text(setting);
  // Only the first space becomes a line break, so each text needs its break there.
  if (size_t space = text.find(' '); space != std::string::npos) text[space] = '\n';
  _label->SetText(text);
}

}  // namespace gelmo
