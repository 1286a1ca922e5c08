#include "hazards/spike_moving.hpp"

#include <string>

#include "audio/audio_controller.hpp"
#include "player/player_controller.hpp"

namespace gelmo {

void SpikeMoving::OnTriggerEnter2D(BoxCollider2D& other) {
  PlayerController* player = TouchedPlayer(other);
  if (!player) return;
  if (gameObject().name().find("City") != std::string::npos) {
    AudioController::PlayPigeonTent();
  } else {
    AudioController::PlayRandomBirdVoices();
  }
  player->Death(false);
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(Attack);
}

}  // namespace gelmo
