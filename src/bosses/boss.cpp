// The hit-and-defeat rule shared by the bosses. The defeat acts on the first of the three
// names the boss carries ("Pigeon", then "Squirrel", then "Owl"), so a name holding two of
// them unlocks one skin only; a boss with none of them is still beaten, silently and without
// a skin.
#include "bosses/boss.hpp"

#include <string>

#include "audio/audio_controller.hpp"
#include "menu/save_keys.hpp"
#include "platform/store.hpp"
#include "run/game_controller.hpp"
#include "run/main_controller.hpp"

namespace gelmo {
namespace {

constexpr int kPigeonSkin = 12;    // Sushi
constexpr int kSquirrelSkin = 11;  // Squirrel
constexpr int kOwlSkin = 4;        // Feather

bool NameContains(const SceneObject& o, const char* fragment) {
  return o.name().find(fragment) != std::string::npos;
}

}  // namespace

void Boss::SetHP(int value) {
  if (isDefence) return;
  if (value > 0) {
    _hp = value;
    return;
  }

  const SceneObject& self = owner();
  if (NameContains(self, "Pigeon")) {
    AudioController::PlayPigeonDeath();
    Store::SetInt(SaveKeys::SkinKey(kPigeonSkin), 1);
  } else if (NameContains(self, "Squirrel")) {
    AudioController::PlaySquirrelDeath();
    Store::SetInt(SaveKeys::SkinKey(kSquirrelSkin), 1);
  } else if (NameContains(self, "Owl")) {
    AudioController::PlayOwlDeath();
    Store::SetInt(SaveKeys::SkinKey(kOwlSkin), 1);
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
