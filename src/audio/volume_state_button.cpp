/*
 * One click handler serves either volume: the getter and setter given at construction pick which,
 * and the image is repainted from the value read back through that same getter.
 */
#include "audio/volume_state_button.hpp"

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

void VolumeStateButton::OnStart() {
  currentImage = Find<UiImage>();
  if (UiButton* button = Find<UiButton>()) button->OnClick([this] { ChangeStatus(); });
  SetCurrentMusicStatus();
}

void VolumeStateButton::ChangeStatus() {
  AudioController& audio = Live();
  (audio.*_set)((audio.*_get)() > kOnThreshold ? 0.0f : kOnVolume);
  SetCurrentMusicStatus();
}

void VolumeStateButton::SetCurrentMusicStatus() {
  // The same threshold as in the click, so the picture shows off exactly when the next click would
  // switch the volume on.
  const bool on = (Live().*_get)() > kOnThreshold;
  if (currentImage) currentImage->sprite = on ? enableSprite : disableSprite;
}

}  // namespace gelmo
