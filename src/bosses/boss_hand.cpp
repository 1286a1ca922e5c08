/*
 * On contact with an object tagged "Player", calls `Death` on the main controller's registered
 * player, unless the touched one has `_block` set.
 */
#include "bosses/boss_hand.hpp"

#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void BossHand::OnContactBegin(TriggerBox& other) {
  SceneObject& body = other.owner();
  if (!body.HasTag("Player")) return;
  PlayerController* touched = body.Find<PlayerController>();
  if (!touched || touched->_block) return;
  MainController* main = MainController::instance.get();
  // Without a main controller or a registered player, the touched one is used.
  PlayerController* registered = main ? main->PlayerController() : nullptr;
  (registered ? registered : touched)->Death(false);
  Log::Line("Boss hand");
}

}  // namespace gelmo
