/*
 * Checks what happens between the menu and a run: buying bonuses, choosing the mode, starting the
 * game and signalling a refused purchase. Each test loads a menu with a given balance, describes a
 * bonus before buying it, because BuyBonus acts on the one last described, and compares the store
 * with the text on screen. Bonuses held live in the store and carry over to the next load, while
 * the rising price of an extra life belongs to a single visit.
 */
#include <gtest/gtest.h>

#include "menu/menu_fixture.hpp"
#include "platform/app.hpp"
#include "score/coins_text.hpp"

namespace gelmo::testing {
namespace {

TEST_F(MenuTest, BonusesSellForAnEqualBalanceUpToTheirCaps) {
  struct Case {
    int bonus, coins;
    const char* key;
    int held;  // before
    bool bought;
    const char* textAfter;
  };
  // Unlike skins, bonuses sell for an equal balance: 1000 coins buy power, 999 do not. Power and
  // double coins are capped at one, extra lives at three. The row with two lives held still pays
  // 1000, because the price follows purchases made in this visit, not lives held.
  for (Case c :
       {Case{2, 1000, "bonus_2", 0, true, "Power (maxed)"}, Case{2, 999, "bonus_2", 0, false, "Power (1000)"},
        Case{2, 5000, "bonus_2", 1, false, "Power (maxed)"},
        Case{3, 1000, "bonus_3", 0, true, "X2 coins (maxed)"},
        Case{3, 5000, "bonus_3", 1, false, "X2 coins (maxed)"},
        Case{1, 1000, "bonus_1", 0, true, "Extra life (2000)"},
        Case{1, 1000, "bonus_1", 2, true, "Extra life (maxed)"},
        Case{1, 9000, "bonus_1", 3, false, "Extra life (maxed)"}}) {
    SCOPED_TRACE(::testing::Message()
                 << "bonus " << c.bonus << ", " << c.coins << " coins, " << c.held << " held");
    MenuScene s = Load(c.coins);
    store.SetInt(c.key, c.held);  // after the mode selector cleared the power bonus
    (c.bonus == 1   ? s.pregame->ShowExtraInfo()
     : c.bonus == 2 ? s.pregame->ShowPowerInfo()
                    : s.pregame->ShowX2Info());
    s.pregame->BuyBonus();
    EXPECT_EQ(store.GetInt("money"), c.bought ? c.coins - 1000 : c.coins);
    EXPECT_EQ(store.GetInt(c.key), c.held + (c.bought ? 1 : 0));
    EXPECT_EQ(s.bonusText->text(), c.textAfter);
    EXPECT_EQ(store.flushes, c.bought ? 1 : 0) << "a purchase is on disk before the screen shows it";
    // The store is shared by all rows, so the bonus is cleared again for the next one.
    store.SetInt(c.key, 0);
  }
}

TEST_F(MenuTest, ExtraLivesGrowDearerWithinAVisitAndStartAgainFromTheBasePriceOnTheNext) {
  MenuScene s = Load(6000);
  s.pregame->ShowExtraInfo();
  EXPECT_EQ(s.bonusText->text(), "Extra life (1000)");
  // 1000 + 2000 + 3000 uses up the 6000 coins exactly, so the last purchase is again one for an
  // equal balance.
  for (int price : {1000, 2000, 3000}) {
    int before = store.GetInt("money");
    s.pregame->BuyBonus();
    EXPECT_EQ(store.GetInt("money"), before - price);
  }
  EXPECT_EQ(store.GetInt("money"), 0);
  EXPECT_EQ(store.GetInt("bonus_1"), 3);
  EXPECT_EQ(s.bonusText->text(), "Extra life (maxed)");
  // The refill makes sure that the cap, not a lack of coins, is what stops the fourth purchase.
  store.SetInt("money", 5000);
  s.pregame->BuyBonus();
  EXPECT_EQ(store.GetInt("money"), 5000) << "maxed";
  // Two spent in runs: the cap counts lives held, and a new visit asks the base price again.
  store.SetInt("bonus_1", 1);
  s = Load(5000);
  s.pregame->ShowExtraInfo();
  s.pregame->BuyBonus();
  EXPECT_EQ(store.GetInt("money"), 4000);
  EXPECT_EQ(store.GetInt("bonus_1"), 2);
}

TEST_F(MenuTest, BuyingBeforeAnyBonusIsDescribedDoesNothing) {
  MenuScene s = Load(5000);
  s.pregame->BuyBonus();
  // Load emptied this list after the menu started, so any write made by BuyBonus would show here.
  EXPECT_TRUE(store.unflushed.empty());
  EXPECT_EQ(s.bonusText->text(), "");
}

TEST_F(MenuTest, ThePowerBonusIsLostWhenAModeSelectorStarts) {
  store.SetInt("bonus_2", 1);
  store.SetInt("bonus_3", 1);
  Load(0);
  EXPECT_EQ(store.GetInt("bonus_2"), 0);
  EXPECT_EQ(store.GetInt("bonus_3"), 1);
}

TEST_F(MenuTest, TheModeTextShowsTheSavedModeWhileTheSelectorStartsAtItsOwn) {
  store.SetInt("Mode", 1);
  MenuScene s = Load(0);
  EXPECT_EQ(s.modeText->text(), "Random");
  // The selector does not read the saved mode: it starts at 0 while the store holds 1, so Plus
  // moves it to 1 and the store does not change.
  EXPECT_EQ(s.mode->Mode(), 0);
  s.mode->Plus();
  Frames(1);
  EXPECT_EQ(store.GetInt("Mode"), 1);
  EXPECT_EQ(s.modeText->text(), "Random") << "the first press writes what was saved";
  s.mode->Minus();
  Frames(1);
  EXPECT_EQ(store.GetInt("Mode"), 0);
  EXPECT_EQ(s.modeText->text(), "Default");
  // Minus at 0 wraps round to 1, as there are two modes.
  s.mode->Minus();
  Frames(1);
  EXPECT_EQ(store.GetInt("Mode"), 1);
  store.SetInt("Mode", 2);  // no screen writes it: the text stays as it was
  Frames(1);
  EXPECT_EQ(s.modeText->text(), "Random");
}

TEST_F(MenuTest, StartCountsTheRunFlushedThenLoadsTheRunAndKeepsTheScreenAwake) {
  struct Case {
    int before;
    int ice, lava;
  };
  // The count is raised before skins are granted: 99 becomes 100 and gives skin 6, and 199 becomes
  // 200 and gives skin 7. Skin 6 was cleared beforehand, so the last row shows that 200 grants it
  // as well.
  for (Case c : {Case{0, 0, 0}, Case{99, 1, 0}, Case{199, 1, 1}}) {
    store.SetInt("countStartGame", c.before);
    store.SetInt("skin_6", 0);
    store.SetInt("skin_7", 0);
    platform.device.keepScreenOn = false;
    MenuScene s = Load(0);
    EXPECT_TRUE(platform.device.keepScreenOn);
    int runs = 0;
    // Building scene 1 is counted, so a run loaded twice would be noticed.
    build1 = [&] { ++runs; };
    s.start->StartGame();
    EXPECT_EQ(store.GetInt("countStartGame"), c.before + 1);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.GetInt("skin_6"), c.ice);
    EXPECT_EQ(store.GetInt("skin_7"), c.lava);
    Frames(1);
    EXPECT_EQ(Scenes::currentIndex(), 1);
    EXPECT_EQ(runs, 1);
  }
}

// Too few coins is a refusal the player sees and hears (the coin counter shakes, a refusal sound
// plays); a bonus at its cap, or a skin already owned, is not.
TEST_F(MenuTest, APurchaseRefusedForWantOfCoinsIsShownAndHeard) {
  struct Case {
    const char* what;
    int coins;
    int bonus;  // 0: the shop's Gold skin (1000 coins, strictly more needed)
    int held;
    bool refused;
  } cases[] = {
      {"Gold with no coins", 0, 0, 0, true},          {"Gold with exactly its price", 1000, 0, 0, true},
      {"Gold with one coin more", 1001, 0, 0, false}, {"Gold already owned", 0, 0, 1, false},
      {"power with 999 coins", 999, 2, 0, true},      {"power with an equal balance", 1000, 2, 0, false},
      {"power at its cap, no coins", 0, 2, 1, false}, {"an extra life with no coins", 0, 1, 0, true},
      {"double coins with no coins", 0, 3, 0, true},
  };
  // The order of the Gold rows matters: the third buys skin 5 and nothing clears it afterwards, so
  // the refusals for an unowned skin have to come first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuScene s =
        Load(c.coins, c.bonus == 0 && c.held ? std::initializer_list<int>{5} : std::initializer_list<int>{});
    SceneObject* counter = CreateObject("CoinsText");
    UiRect* rect = counter->Add<UiRect>();
    rect->position.x = -205;
    UiText* label = counter->Add<UiText>("", 64, Color{1, 0.8f, 0.3f, 1});
    auto* coins = counter->Add<CoinsText>();
    // One frame lets the counter start before the purchase, so that it can react to the refusal.
    Frames(1);
    if (c.bonus == 0) {
      s.menu->ShowInfo(5);
      s.menu->Buy();
      EXPECT_EQ(s.menu->refused, c.refused);
    } else {
      const char* keys[] = {"", "bonus_1", "bonus_2", "bonus_3"};
      // Set after Load, because the mode selector clears bonus_2 when it starts, and set for each
      // row, because earlier rows may have bought the same bonus.
      store.SetInt(keys[c.bonus], c.held);
      (c.bonus == 1   ? s.pregame->ShowExtraInfo()
       : c.bonus == 2 ? s.pregame->ShowPowerInfo()
                      : s.pregame->ShowX2Info());
      s.pregame->BuyBonus();
      EXPECT_EQ(s.pregame->refused, c.refused);
    }
    Frames(2);
    EXPECT_EQ(coins->shakeLeft() > 0, c.refused) << "the coin counter shakes";
    if (c.refused) {
      EXPECT_EQ(store.GetInt("money", -1), c.coins) << "nothing is bought";
      EXPECT_LT(label->color.g, 0.8f) << "and flashes red";
    }
    // Forty frames are two thirds of a second, enough for the shake to end and for position and
    // colour to return to the values set above.
    Frames(40);
    EXPECT_EQ(coins->shakeLeft(), 0);
    EXPECT_FLOAT_EQ(rect->position.x, -205) << "back at rest";
    EXPECT_FLOAT_EQ(label->color.g, 0.8f);
  }
}

}  // namespace
}  // namespace gelmo::testing
