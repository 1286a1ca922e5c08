/*
 * OnStart hands ambientClip to the shared controller, which must already exist or the assert
 * fires.
 */
#include "audio/ambient_controller.hpp"

#include "audio/audio_controller.hpp"
#include "platform/assert.hpp"

namespace gelmo {

void AmbientController::OnStart() {
  AudioController* audio = AudioController::Instance();
  GELMO_ASSERT(audio, "the ambient starter needs the live audio controller");
  audio->PlayAmbient(ambientClip);
}

}  // namespace gelmo
