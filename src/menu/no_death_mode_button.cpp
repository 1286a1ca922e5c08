/*
 * Flips PlayerController's no-death switch on each click and rewrites the label from it.
 */
#include "menu/no_death_mode_button.hpp"

#include "player/player_controller.hpp"

namespace gelmo {

void NoDeathModeButton::OnStart() {
  ViewStatusButton();
  if (auto* button = Find<UiButton>()) {
    // The handler holds a Ref rather than `this`, so a click that finds the component gone does
    // nothing.
    button->OnClick([self = Ref<NoDeathModeButton>(this)] {
      if (NoDeathModeButton* b = self.get()) {
        PlayerController::SetIsEnableNoDeath(!PlayerController::IsEnableNoDeath());
        b->ViewStatusButton();
      }
    });
  }
}

void NoDeathModeButton::ViewStatusButton() {
  if (UiText* t = currentText.get())
    t->SetText(PlayerController::IsEnableNoDeath() ? "Выключить бесмертие" : "Включить бесмертие");
}

}  // namespace gelmo
