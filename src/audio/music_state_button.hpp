#pragma once

#include "audio/audio_controller.hpp"
#include "audio/volume_state_button.hpp"

namespace gelmo {

// Toggles the music (and the ambient loop) between volume 0 and 0.5.
class MusicStateButton : public VolumeStateButton {
 public:
  GELMO_COMPONENT(MusicStateButton)
  MusicStateButton() : VolumeStateButton(&AudioController::MusicVolume, &AudioController::SetMusicVolume) {}
};

}  // namespace gelmo
