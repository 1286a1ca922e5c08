/*
 * Flips the immortality switch on a click and words the label from the switch's state, at start
 * and after each flip.
 */
#include "menu/no_death_mode_button.hpp"

#include "stage/no_death_mode.hpp"

namespace gelmo {

void NoDeathModeButton::OnStart() {
  ViewStatusButton();
  if (auto* button = Find<UiButton>()) {
    // The handler goes through a Ref: if get() yields null, the switch is not flipped either.
    button->OnClick([self = Ref<NoDeathModeButton>(this)] {
      if (NoDeathModeButton* b = self.get()) {
        NoDeathMode::SetEnabled(!NoDeathMode::IsEnabled());
        b->ViewStatusButton();
      }
    });
  }
}

void NoDeathModeButton::ViewStatusButton() {
  if (UiText* t = currentText.get())
    t->SetText(NoDeathMode::IsEnabled() ? "Выключить бесмертие" : "Включить бесмертие");
}

}  // namespace gelmo
