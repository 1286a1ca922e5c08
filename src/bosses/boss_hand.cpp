#include "bosses/boss_hand.hpp"

#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "run/main_controller.hpp"

namespace gelmo {

void BossHand::OnTriggerEnter2D(BoxCollider2D& other) {
  SceneObject& body = other.gameObject();
  if (!body.CompareTag("Player")) return;
  PlayerController* touched = body.GetComponent<PlayerController>();
  if (!touched || touched->_block) return;
  MainController* main = MainController::instance.get();
  PlayerController* registered = main ? main->PlayerController() : nullptr;
  (registered ? registered : touched)->Death(false);
  Debug::Log("Boss hand");
}

}  // namespace gelmo
