/*
 * On contact with the gelmo's body, raises its power level, scores the pickup by the resulting
 * level and removes itself. The registered player is preferred over the body's own; without a
 * score counter the level still rises.
 */
#include "hazards/power.hpp"

#include <algorithm>

#include "audio/audio_controller.hpp"
#include "platform/physics.hpp"
#include "player/player_controller.hpp"
#include "progress/save_keys.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

void Power::OnContactBegin(TriggerBox& other) {
  SceneObject& body = other.owner();
  if (!body.HasTag("Player")) return;
  MainController* main = MainController::instance.get();
  PlayerController* player = main ? main->PlayerController() : nullptr;
  if (!player) player = body.Find<PlayerController>();
  GELMO_ASSERT(player, "the body tagged Player carries the PlayerController");

  ScoreUI* score = ScoreUI::Current();
  const int m = score ? score->modifier : 0;  // read before anything changes

  AudioController::PlayGelmoBonus();
  player->SetAdditionPower(player->AdditionPower() + 1);
  // The clamp keeps the kPoints index in range. Reaching level 3 with a modifier of 2 adds 10 x 2
  // = 20 points.
  const int level = std::clamp(player->AdditionPower(), 0, kTopLevel);
  if (score) score->score += kPoints[level] * m;
  if (level == kTopLevel) player->attackPower = RunSeed::PowerBonus() ? 3 : 2;
  Destroy(&owner());
}

}  // namespace gelmo
