#pragma once

#include "audio/audio_controller.hpp"
#include "audio/volume_state_button.hpp"

namespace gelmo {

// Toggles the sound effects between volume 0 and 0.5.
class SoundStateButton : public VolumeStateButton {
 public:
  GELMO_COMPONENT(SoundStateButton)
  SoundStateButton() : VolumeStateButton(&AudioController::SoundVolume, &AudioController::SetSoundVolume) {}
};

}  // namespace gelmo
