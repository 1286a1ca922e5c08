/*
 * A click flips the music volume between 0 and 0.5, and the picture is then chosen from the volume
 * read back, so the button keeps no state of its own.
 */
#include "audio/music_state_button.hpp"

#include "audio/audio_controller.hpp"
#include "platform/assert.hpp"

namespace gelmo {
namespace {
constexpr float kOnThreshold = 0.01f;
constexpr float kOnVolume = 0.5f;

AudioController& Live() {
  AudioController* audio = AudioController::Instance();
  GELMO_ASSERT(audio, "the settings toggles need the live audio controller");
  return *audio;
}
}  // namespace

void MusicStateButton::Start() {
  currentImage = GetComponent<UiImage>();
  if (UiButton* button = GetComponent<UiButton>()) button->AddListener([this] { ChangeStatus(); });
  SetCurrentMusicStatus();
}

void MusicStateButton::ChangeStatus() {
  AudioController& audio = Live();
  // Any level above 0.01 counts as on: 0.3 goes to 0, and the next click gives 0.5, not 0.3.
  audio.SetMusicVolume(audio.MusicVolume() > kOnThreshold ? 0.0f : kOnVolume);
  SetCurrentMusicStatus();
}

void MusicStateButton::SetCurrentMusicStatus() {
  const bool on = Live().MusicVolume() > kOnThreshold;
  if (currentImage) currentImage->sprite = on ? enableSprite : disableSprite;
}

}  // namespace gelmo
