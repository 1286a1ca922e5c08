/*
 * A click inverts the saved vibration switch, and both images are then repainted from the value
 * read back.
 */
#include "audio/vibration_state_button.hpp"

#include "audio/vibrate_controller.hpp"

namespace gelmo {

void VibrationStateButton::OnStart() {
  backImage = Find<UiImage>();
  if (UiButton* button = Find<UiButton>()) button->OnClick([this] { ChangeStatus(); });
  SetCurrentMusicStatus();
}

void VibrationStateButton::ChangeStatus() {
  // A saved value other than 1 reads as off, so a click on it writes 1.
  VibrateController::SetIsEnable(!VibrateController::IsEnable());
  SetCurrentMusicStatus();
}

void VibrationStateButton::SetCurrentMusicStatus() {
  const bool on = VibrateController::IsEnable();
  if (currentImage) currentImage->color = on ? enableColor : disableColor;
  if (backImage) backImage->sprite = on ? enableSprite : disableSprite;
}

}  // namespace gelmo
