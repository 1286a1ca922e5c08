#include "audio/vibration_state_button.hpp"

#include "audio/vibrate_controller.hpp"

namespace gelmo {

void VibrationStateButton::Start() {
  backImage = GetComponent<UiImage>();
  if (UiButton* button = GetComponent<UiButton>()) button->AddListener([this] { ChangeStatus(); });
  SetCurrentMusicStatus();
}

void VibrationStateButton::ChangeStatus() {
  VibrateController::SetIsEnable(!VibrateController::IsEnable());
  SetCurrentMusicStatus();
}

void VibrationStateButton::SetCurrentMusicStatus() {
  const bool on = VibrateController::IsEnable();
  if (currentImage) currentImage->color = on ? enableColor : disableColor;
  if (backImage) backImage->sprite = on ? enableSprite : disableSprite;
}

}  // namespace gelmo
