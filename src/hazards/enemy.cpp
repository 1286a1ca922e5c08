#include "hazards/enemy.hpp"

#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

PlayerController* Enemy::TouchedPlayer(TriggerBox& other) {
  SceneObject& body = other.owner();
  if (!body.HasTag("Player")) return nullptr;
  // The registered gelmo is the one that takes hits; the body's own controller is the same
  // gelmo in a run and stands in when no registry is up.
  MainController* main = MainController::instance.get();
  if (PlayerController* registered = main ? main->PlayerController() : nullptr) return registered;
  return body.Find<PlayerController>();
}

void Enemy::OnContactBegin(TriggerBox& other) {
  if (PlayerController* player = TouchedPlayer(other)) player->Death(false);
}

}  // namespace gelmo
