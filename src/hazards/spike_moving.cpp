/*
 * Turns a contact with the player into a sound, a hit and a strike.
 */
#include "hazards/spike_moving.hpp"

#include <string>

#include "audio/audio_controller.hpp"
#include "player/player_controller.hpp"

namespace gelmo {

void SpikeMoving::OnContactBegin(TriggerBox& other) {
  PlayerController* player = TouchedPlayer(other);
  if (!player) return;
  // A case-sensitive match anywhere in the object's name, so renaming the object can change its
  // sound.
  if (owner().name().find("City") != std::string::npos) {
    AudioController::PlayPigeonTent();
  } else {
    AudioController::PlayRandomBirdVoices();
  }
  player->Death(false);
  if (Animator* animator = Find<Animator>()) animator->Fire(Attack);
}

}  // namespace gelmo
