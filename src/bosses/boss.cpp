// The hit-and-defeat rule shared by the bosses. The defeat plays the death call and unlocks the
// skin of the boss the name stands for in the boss table (a name holding two fragments counts
// as one boss, so it unlocks one skin only); a boss whose name holds no fragment is still
// beaten, silently and without a skin.
#include "bosses/boss.hpp"

#include "audio/audio_controller.hpp"
#include "data/bosses.hpp"
#include "platform/store.hpp"
#include "progress/save_keys.hpp"
#include "run/game_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void Boss::SetHP(int value) {
  if (isDefence) return;
  if (value > 0) {
    _hp = value;
    return;
  }

  if (const BossInfo* boss = BossNamed(owner().name())) {
    AudioController::PlayNamed(boss->deathClip);
    Store::SetInt(SaveKeys::SkinKey(boss->skin), 1);
  }
  // An unlock is on disk at once, whatever ends the run next.
  Store::Flush();
  if (AudioController* audio = AudioController::Instance()) audio->GameTheme();
  GameController* game = MainController::instance->GameController();
  GELMO_ASSERT(game, "a boss is beaten in a run, which has a world controller");
  game->SetGameState(game->GameState() + 1);
  Destroy(&owner());
}

}  // namespace gelmo
