// The built-in player in the menu. At each visit it plans a short round, the way a person
// pokes at a menu before playing: now and then a look at the side panel or the shop, then
// play, perhaps a bonus it can afford, and start. A press that finds its button missing or
// hidden is skipped; once the plan is used up it starts the run from wherever it stands.
#include <array>

#include "app/bot.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/world.hpp"
#include "progress/save_keys.hpp"
#include "scenes/scenes.hpp"

namespace gelmo {

namespace {
// Bonus buttons with the price the screen asks (the scene's base prices) and how a person
// sees it is still for sale.
struct BonusChoice {
  const char* button;
  IntKey key;
  int cap;
};
constexpr BonusChoice kBonuses[] = {{"ExtraLifeButton", SaveKeys::KeyBonusLives, 3},
                                    {"PowerButton", SaveKeys::KeyBonusPower, 1},
                                    {"X2Button", SaveKeys::KeyBonusCoins, 1}};
constexpr int kBonusPrice = 1000;
}  // namespace

void Bot::PlanMenuVisit() {
  _menuPlanCount = 0;
  _menuStep = 0;
  auto add = [&](const char* name) {
    if (_menuPlanCount < int(_menuPlan.size())) _menuPlan[size_t(_menuPlanCount++)] = name;
  };
  double look = RandomUnit();
  if (look < 0.25) {
    add("LayoutButton");  // out and, a moment later, back
    add("LayoutButton");
  } else if (look < 0.4) {
    add("ShopButton");
    static constexpr const char* kSkins[] = {"SkinButton3", "SkinButton5", "SkinButton0", "SkinButton9"};
    add(kSkins[NextRandom() % std::size(kSkins)]);
    add("ShopBackButton");
  } else if (look < 0.5) {
    add("SkinsButton");
    add("SkinRightButton");
    add("SkinBackButton");
  }
  add("PlayButton");
  if (RandomUnit() < 0.5) {
    const BonusChoice& b = kBonuses[NextRandom() % std::size(kBonuses)];
    if (_options.buysBonuses && SaveKeys::Read(SaveKeys::KeyMoney) >= kBonusPrice &&
        SaveKeys::Read(b.key) < b.cap) {
      add(b.button);
      add("BuyBonusButton");
    }
  }
  add("StartButton");
}

void Bot::PlayMenu(World& world, TouchTracker& tracker, int sw, int sh, double now) {
  if (_menuPlanLoad != _seenLoads) {
    _menuPlanLoad = _seenLoads;
    PlanMenuVisit();
  }
  if (now < _waitUntil || now < _nextPress) return;
  while (_menuStep < _menuPlanCount) {
    const char* name = _menuPlan[size_t(_menuStep++)];
    if (Press(world, tracker, name, sw, sh)) {
      _nextPress = now + 0.5 + 0.6 * RandomUnit();
      return;
    }
  }
  // The plan is used up: start from wherever the menu stands, or go back to the main screen.
  if (!Press(world, tracker, "StartButton", sw, sh) && !Press(world, tracker, "PlayButton", sw, sh))
    for (const MenuScreenRow& screen : kMenuScreens)
      if (screen.backButton && Press(world, tracker, screen.backButton, sw, sh)) break;
  _nextPress = now + 1.0;  // if the press did not take, try again a little later
}

}  // namespace gelmo
