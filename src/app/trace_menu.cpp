/*
 * Writes the trace's "menu" entry, mixing live values from the menu controller with progress read
 * through SaveKeys. Each part ends with its own comma, and the entry leaves one behind for
 * whatever follows.
 */
#include "app/trace_menu.hpp"

#include <charconv>
#include <cmath>

#include "app/trace_json.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/world.hpp"
#include "progress/save_keys.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo {

namespace {

using namespace trace_json;

// The value comes from the save, not from the controller, so it can differ from the selection
// shown on screen.
void Saved(std::string& out, const char* key, IntKey k) {
  Key(out, key);
  Number(out, SaveKeys::Read(k));
  out += ',';
}

}  // namespace

void AppendMenuTrace(World& world, std::string& out) {
  Key(out, "menu");
  SceneObject* o = world.FindNamed("MenuController");
  MenuAudioController* m = o ? o->Find<MenuAudioController>() : nullptr;
  if (!m) {
    out += "null,";
    return;
  }
  out += '{';
  Key(out, "screens");
  out += '{';
  for (const MenuScreenRow& screen : kMenuScreens) {
    // The comma goes before each row except the first, which is recognised by its screen id.
    if (screen.screen != kMenuScreens[0].screen) out += ',';
    Key(out, screen.name);
    Bool(out, m->ScreenShown(screen.screen));
  }
  out += "},";
  Key(out, "selectedId");
  Number(out, m->selectedId);
  out += ',';
  Saved(out, "skin", SaveKeys::KeySkin);
  Saved(out, "Mode", SaveKeys::KeyMode);
  Saved(out, "bonus_1", SaveKeys::KeyBonusLives);
  Saved(out, "bonus_2", SaveKeys::KeyBonusPower);
  Saved(out, "bonus_3", SaveKeys::KeyBonusCoins);
  Saved(out, "countStartGame", SaveKeys::KeyCountGames);
  Key(out, "layoutX");
  float x = m->LayoutX();
  // NaN and infinity have no JSON form, and negative zero compares equal to 0, so it is written as
  // plain 0.
  if (!std::isfinite(x)) out += "null";
  else Number(out, x == 0 ? 0.0f : x);
  out += ',';
  Key(out, "layoutShowed");
  Bool(out, m->layoutShowed);
  out += ',';
  Key(out, "IsEnableNoDeath");
  Bool(out, NoDeathMode::IsEnabled());
  out += "},";
}

}  // namespace gelmo
