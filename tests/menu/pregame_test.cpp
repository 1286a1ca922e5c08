/*
 * Covers what happens between the menu and a run: buying bonuses, choosing the mode and starting.
 * Bonus purchases act on whichever bonus was described last, and their price and cap come out in
 * the text. The mode selector keeps a position of its own apart from the saved mode, and the text
 * follows the saved one. Starting counts the run before the run scene loads.
 */
#include <gtest/gtest.h>

#include "menu/menu_fixture.hpp"
#include "platform/app.hpp"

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
  // Power and X2 are capped at one and extra lives at three. Each row loads a new scene, so the
  // price is 1000 even with two lives already held. Buying the first life raises the next price to
  // 2000, which the text shows.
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
    store.SetInt(c.key, 0);
  }
}

TEST_F(MenuTest, ExtraLivesGrowDearerWithinAVisitAndStartAgainFromTheBasePriceOnTheNext) {
  MenuScene s = Load(6000);
  s.pregame->ShowExtraInfo();
  EXPECT_EQ(s.bonusText->text(), "Extra life (1000)");
  // The three prices add up to the 6000 coins loaded, so the balance ends at exactly 0.
  for (int price : {1000, 2000, 3000}) {
    int before = store.GetInt("money");
    s.pregame->BuyBonus();
    EXPECT_EQ(store.GetInt("money"), before - price);
  }
  EXPECT_EQ(store.GetInt("money"), 0);
  EXPECT_EQ(store.GetInt("bonus_1"), 3);
  EXPECT_EQ(s.bonusText->text(), "Extra life (maxed)");
  store.SetInt("money", 5000);
  s.pregame->BuyBonus();
  EXPECT_EQ(store.GetInt("money"), 5000) << "maxed";
  // Two spent in runs: the cap counts lives held, and a new visit asks the base price again.
  store.SetInt("bonus_1", 1);
  // The new scene has a new Pregame, so the price is 1000 again although one life is held, and
  // 5000 becomes 4000.
  s = Load(5000);
  s.pregame->ShowExtraInfo();
  s.pregame->BuyBonus();
  EXPECT_EQ(store.GetInt("money"), 4000);
  EXPECT_EQ(store.GetInt("bonus_1"), 2);
}

TEST_F(MenuTest, BuyingBeforeAnyBonusIsDescribedDoesNothing) {
  MenuScene s = Load(5000);
  s.pregame->BuyBonus();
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
  EXPECT_EQ(s.mode->Mode(), 0);
  // The selector starts at 0 although 1 is saved, so this first Plus moves it to 1 and the saved
  // value stays the same. Minus then gives 0, and a second Minus wraps round to 1.
  s.mode->Plus();
  Frames(1);
  EXPECT_EQ(store.GetInt("Mode"), 1);
  EXPECT_EQ(s.modeText->text(), "Random") << "the first press writes what was saved";
  s.mode->Minus();
  Frames(1);
  EXPECT_EQ(store.GetInt("Mode"), 0);
  EXPECT_EQ(s.modeText->text(), "Default");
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
  // The count after the start decides: 99 becomes 100 and gives skin 6, and 199 becomes 200 and
  // gives skin 7. Both skins are reset for each row, so the last row shows that 200 gives skin 6
  // as well.
  for (Case c : {Case{0, 0, 0}, Case{99, 1, 0}, Case{199, 1, 1}}) {
    store.SetInt("countStartGame", c.before);
    store.SetInt("skin_6", 0);
    store.SetInt("skin_7", 0);
    // Cleared before each load, so that the true found afterwards comes from this menu and not
    // from the previous row.
    platform.device.keepScreenOn = false;
    MenuScene s = Load(0);
    EXPECT_TRUE(platform.device.keepScreenOn);
    int runs = 0;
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

}  // namespace
}  // namespace gelmo::testing
