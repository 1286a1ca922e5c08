#include "hazards/enemy.hpp"

#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "run/main_controller.hpp"

namespace gelmo {

PlayerController* Enemy::TouchedPlayer(BoxCollider2D& other) {
  SceneObject& body = other.gameObject();
  if (!body.CompareTag("Player")) return nullptr;
  // The registered gelmo is the one that takes hits; the body's own controller is the same
  // gelmo in a run and stands in when no registry is up.
  MainController* main = MainController::instance.get();
  if (PlayerController* registered = main ? main->PlayerController() : nullptr) return registered;
  return body.GetComponent<PlayerController>();
}

void Enemy::OnTriggerEnter2D(BoxCollider2D& other) {
  if (PlayerController* player = TouchedPlayer(other)) player->Death(false);
}

}  // namespace gelmo
