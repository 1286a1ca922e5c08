/*
 * Drives the shop screen through MenuAudioController and checks what a player and the store would
 * see: purchases, skin descriptions, stepping back with a key, the sliding side panel and the
 * range of skin ids. Each case loads a fresh menu through the fixture's Load, calls the controller
 * as a button would, then reads the store, the markers and the panel. The store outlives a Load,
 * so cases that share it set the keys they depend on themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menu/menu_fixture.hpp"
#include "platform/input.hpp"
#include "scenes/scenes_panel.hpp"

namespace gelmo::testing {
namespace {

// It has no behaviour: it only gives a subscription an owner, which Remove then uses to find it.
class Listener : public Component {
 public:
  GELMO_COMPONENT(Listener)
};

TEST_F(MenuTest, BuyingASkinNeedsMoreCoinsThanItsPrice) {
  struct Case {
    int id, coins;
    bool bought;
    int coinsAfter;
  };
  // The comparison is strict: 1000 coins do not buy skin 5, while 1001 do and leave 1. Skin 8
  // takes 2000 of 2500.
  for (Case c : {Case{5, 1000, false, 1000}, Case{5, 1001, true, 1}, Case{0, 2000, false, 2000},
                 Case{8, 2500, true, 500}, Case{9, 4999, false, 4999}, Case{9, 5001, true, 1}}) {
    SCOPED_TRACE(::testing::Message() << "skin " << c.id << " with " << c.coins << " coins");
    // Load itself marks only skin 3 as owned, so the tested skin's key is set here and does not
    // depend on an earlier case.
    store.SetInt("skin_" + std::to_string(c.id), 0);
    MenuScene s = Load(c.coins);
    s.menu->ShowInfo(c.id);
    EXPECT_TRUE(s.Shown(s.buy));
    s.menu->Buy();
    EXPECT_EQ(store.GetInt("money"), c.coinsAfter);
    EXPECT_EQ(store.GetInt("skin_" + std::to_string(c.id)), c.bought ? 1 : 0);
    EXPECT_EQ(store.GetInt("skin"), c.bought ? c.id : 3);
    EXPECT_EQ(s.Shown(s.buy), !c.bought) << "the buy button goes once the skin is owned";
    EXPECT_EQ(s.Locked(c.id), !c.bought);
    EXPECT_EQ(s.Highlighted(c.id), c.bought);
    EXPECT_EQ(s.Highlighted(3), !c.bought);
    // Load zeroes the flush counter once the menu has started, so this counts only what Buy
    // flushed.
    EXPECT_EQ(store.flushes, c.bought ? 1 : 0) << "a purchase is on disk before the screen shows it";
  }
}

TEST_F(MenuTest, ABoughtSkinIsOnDiskBeforeAnyMarkerHearsOfIt) {
  store.SetInt("skin_8", 0);
  MenuScene s = Load(3000);
  s.menu->ShowInfo(8);
  std::vector<bool> onDiskAtEachRaise;
  Listener* listener = CreateObject("Listener")->Add<Listener>();
  MenuAudioController::SkinBuy.Add(listener, [&] { onDiskAtEachRaise.push_back(store.unflushed.empty()); });
  s.menu->Buy();
  // The event is static and the callback captures locals by reference, so it must be unsubscribed
  // before this test returns.
  MenuAudioController::SkinBuy.Remove(listener);
  ASSERT_FALSE(onDiskAtEachRaise.empty());
  // The number of raises is left open; what matters is that nothing was waiting to be flushed at
  // any of them.
  for (bool onDisk : onDiskAtEachRaise)
    EXPECT_TRUE(onDisk) << "coins, ownership and selection committed first";
  EXPECT_EQ(store.GetInt("money"), 1000);
  EXPECT_EQ(store.GetInt("skin_8"), 1);
  EXPECT_EQ(store.GetInt("skin"), 8);
}

TEST_F(MenuTest, ShowingASkinShowsItsTextOffersTheBuyButtonOnlyForCoinSkinsAndSelectsOwnedOnes) {
  struct Case {
    int id;
    bool owned, buyShown;
    const char* text;
  };
  for (Case c :
       {Case{1, false, false, "Bunny (for ads)"}, Case{1, true, false, "Bunny (for ads)"},
        Case{3, true, false, "Default"}, Case{5, false, true, "Gold (for 1000 coins)"},
        Case{0, true, false, "Black (for 2000 coins)"}, Case{12, false, false, "Sushi  (for defeat pigeon)"},
        Case{11, true, false, "Squirrel (for defeat squirrel)"}}) {
    SCOPED_TRACE(c.id);
    store.SetInt("skin_" + std::to_string(c.id), c.owned ? 1 : 0);
    MenuScene s = Load(9999);
    // Load selects skin 3, so another value is written after it. The Default case then proves that
    // ShowInfo wrote 3, and the unowned cases that it wrote nothing.
    store.SetInt("skin", 7);
    s.menu->ShowInfo(c.id);
    EXPECT_EQ(s.info->text(), c.text);
    EXPECT_EQ(s.Shown(s.buy), c.buyShown);
    EXPECT_EQ(store.GetInt("skin"), c.owned ? c.id : 7) << "only an owned skin becomes the selected one";
    EXPECT_EQ(s.Highlighted(c.id), c.owned);
    EXPECT_EQ(s.menu->selectedId, c.id);
    store.SetInt("skin_" + std::to_string(c.id), 0);
  }
}

TEST_F(MenuTest, BackOrEscapeStepBackOneLevelAndAtHomeAskWhetherToQuit) {
  for (Key key : {Key::Escape, Key::Back}) {
    MenuScene s = Load(0);
    SceneObject* quit = CreateObject("QuitPanel");
    Animator* asked = PanelVisibility::AddPanelAnimator(quit);
    s.menu->quitPanel = quit;
    // Whatever operation put a screen that leads home up, the key leads home from it.
    for (const ScreenSwitch& op : kScreenSwitches) {
      s.menu->Switch(op.op);
      bool away = false;
      for (const MenuScreenRow& screen : kMenuScreens)
        away = away || (screen.kind == ScreenKind::Away && s.menu->ScreenShown(screen.screen));
      // Operations that leave no Away screen showing have nothing to step back from, and a key
      // press there would ask whether to quit.
      if (!away) continue;
      SCOPED_TRACE(int(op.op));
      platform.input.PressKey(key);
      Frames(1);
      EXPECT_TRUE(s.Shown(s.menu->mainCanvas));
      EXPECT_FALSE(s.Shown(s.menu->shopCanvas) || s.Shown(s.menu->skinCanvas) ||
                   s.Shown(s.menu->preGameCanvas));
      EXPECT_TRUE(s.menu->AtHome());
    }
    EXPECT_FALSE(s.menu->QuitAsked());
    s.menu->ShowLayout();
    s.menu->ClickScoreButton();
    // The panel travels 480 units at 2000 a second, about 0.24 s, so 30 frames at 60 a second
    // bring it to rest.
    Frames(30);
    platform.input.PressKey(key);
    Frames(30);
    EXPECT_FALSE(s.menu->layoutShowed) << "the side panel goes back first";
    EXPECT_FALSE(s.Shown(s.menu->scoreBoard)) << "and takes the score board with it";
    EXPECT_FALSE(s.menu->QuitAsked());

    platform.input.PressKey(key);
    Frames(1);
    EXPECT_TRUE(s.menu->QuitAsked()) << "at home the game asks whether to quit";
    EXPECT_EQ(asked->StateName(), "Shown");
    platform.input.PressKey(key);
    Frames(1);
    EXPECT_FALSE(s.menu->QuitAsked()) << "asked again, the key answers no";
    EXPECT_EQ(asked->StateName(), "Hidden");
    EXPECT_FALSE(app->quitRequested());
  }
  // A new menu without a quit panel: asking and confirming must work without one.
  MenuScene s = Load(0);
  s.menu->AskQuit();
  s.menu->QuitGame();
  EXPECT_TRUE(app->quitRequested()) << "yes quits";
}

TEST_F(MenuTest, TheSidePanelSlidesAtTwoThousandUnitsASecondBetweenItsRests) {
  MenuScene s = Load(0);
  s.menu->ClickScoreButton();
  s.menu->ShowLayout();
  EXPECT_TRUE(s.menu->layoutShowed);
  Frames(6);  // 0.1 s: 200 units out, first step included
  // ShowLayout takes a step at once, so six frames make seven steps: about 233 units, from -725 to
  // about -492.
  EXPECT_NEAR(s.menu->LayoutX(), -725 + 2000 * 7 / 60.0, 1);
  Frames(30);
  EXPECT_GE(s.menu->LayoutX(), -245);
  EXPECT_LT(s.menu->LayoutX(), -245 + 2000 / 60.0 + 0.01) << "it may pass the rest by one frame's step";
  EXPECT_FALSE(s.menu->Sliding());
  EXPECT_TRUE(s.Shown(s.menu->scoreBoard)) << "sliding out leaves the score board alone";
  s.menu->ShowLayout();
  EXPECT_FALSE(s.Shown(s.menu->scoreBoard)) << "sliding back hides the score board";
  Frames(30);
  EXPECT_LE(s.menu->LayoutX(), -725);
}

// Two slides at once used to push against each other; a press mid-slide now turns the panel
// round from where it is.
TEST_F(MenuTest, APressDuringASlideStopsItAndSlidesTheOtherWayFromThere) {
  MenuScene s = Load(0);
  s.menu->ShowLayout();
  Frames(5);
  float turnedAt = s.menu->LayoutX();
  ASSERT_GT(turnedAt, -725);
  ASSERT_LT(turnedAt, -245);
  s.menu->ShowLayout();
  EXPECT_FALSE(s.menu->layoutShowed);
  float last = s.menu->LayoutX();
  // The turning press also steps at once, so the panel has moved back before the next frame runs.
  EXPECT_LT(last, turnedAt);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_LE(s.menu->LayoutX(), last) << "no slide pushes outward any more";
    last = s.menu->LayoutX();
  }
  EXPECT_LE(last, -725);
  // As on the way out, it may pass its rest by at most one step, about 33 units.
  EXPECT_GT(last, -725 - 2000 / 60.0 - 0.01);
  Frames(10);
  EXPECT_EQ(s.menu->LayoutX(), last) << "at rest";
  // And the other way round, out again from halfway back.
  s.menu->ShowLayout();
  Frames(4);
  // Two presses with no frame between them cancel out, so the panel must still end up outside.
  s.menu->ShowLayout();
  s.menu->ShowLayout();
  Frames(30);
  EXPECT_GE(s.menu->LayoutX(), -245);
  EXPECT_TRUE(s.menu->layoutShowed);
}

using MenuDeathTest = MenuTest;

TEST_F(MenuDeathTest, AShopButtonNamesOneOfTheThirteenSkins) {
  MenuScene s = Load(0);
  // The last valid id is shown first to prove that 12 is accepted. EXPECT_DEATH runs its statement
  // in a child process, so this scene stays usable for the second check.
  s.menu->ShowInfo(kSkinCount - 1);
  EXPECT_DEATH(s.menu->ShowInfo(kSkinCount), "a shop button names a skin outside 0 to 12");
  EXPECT_DEATH(s.menu->ShowInfo(-1), "a shop button names a skin outside 0 to 12");
}

}  // namespace
}  // namespace gelmo::testing
