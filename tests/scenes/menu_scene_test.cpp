// The shipped menu scene, pressed like a player presses it.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/menu_audio_controller.hpp"
#include "menu/slidertest.hpp"
#include "menu/www_open.hpp"
#include "player/animation_controller.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_fixture.hpp"
#include "scenes/scenes_panel.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

// Drives the loaded menu by pressing its buttons by name or by calling its controller directly,
// then reads the outcome from scene objects, their texts and the store. Tests that depend on saved
// data write it to the store and call Start, so that the menu is built from those values. The
// layout tests measure screen rectangles instead, and two plain tests at the end check address
// filtering and number text without a scene. The developer controls are a switch outside the
// scene, so TearDown turns it off for the tests that follow.
class MenuSceneTest : public SceneTest {
 protected:
  void TearDown() override {
    SetMenuDeveloperControls(false);
    SceneTest::TearDown();
  }
  // Looked up on each call, because tests rebuild the app or load the menu again, and a pointer
  // from an earlier menu would not belong to the current one.
  MenuAudioController* Menu() {
    return World::Current().FindNamed("MenuController")->Find<MenuAudioController>();
  }
  // An object that can't be found counts as hidden, so a false result alone does not prove that
  // the name exists in the scene.
  bool Visible(const std::string& name) {
    SceneObject* o = World::Current().FindNamed(name);
    return o && o->shown();
  }
  // The name must exist and carry a UiText: nothing here checks for null.
  std::string Text(const std::string& name) {
    return World::Current().FindNamed(name)->Find<UiText>()->text();
  }
};

TEST_F(MenuSceneTest, EveryScreenIsReachedByItsButtonsAndLeftByBack) {
  struct Case {
    const char* open;
    const char* screen;
    const char* back;
  };
  for (Case c : {Case{"ShopButton", "ShopCanvas", "ShopBackButton"},
                 Case{"SkinsButton", "SkinCanvas", "SkinBackButton"},
                 Case{"PlayButton", "PreGameCanvas", "PreGameBackButton"}}) {
    SCOPED_TRACE(c.open);
    Press(c.open);
    EXPECT_TRUE(Visible(c.screen));
    EXPECT_FALSE(Visible("MainCanvas"));
    Press(c.back);
    EXPECT_TRUE(Visible("MainCanvas"));
    EXPECT_FALSE(Visible(c.screen));
    // Opened a second time because the back button has just closed it; Escape has to be tried from
    // the open screen too.
    Press(c.open);
    platform->input.PressKey(Key::Escape);
    // The key press is only queued by the test, so a frame has to run before the menu reacts to
    // it.
    Frames(1);
    EXPECT_TRUE(Visible("MainCanvas"));
    EXPECT_FALSE(Visible(c.screen));
  }
}

// Each screen operation, from the menu as it loads (the main screen alone) and from every screen
// and panel up at once: the screens and panels shown afterwards, by the operation's own hand
// (whatever their parents show).
TEST_F(MenuSceneTest, EachScreenOperationShowsAndHidesItsScreensAndLeavesTheOthers) {
  using M = MenuAudioController;
  // The operations run in order. The from and after fields list screen names parted by single
  // spaces, and they are compared as whole strings, so the names must stand in the order of
  // kMenuScreens.
  struct Case {
    const char* what;
    std::vector<void (M::*)()> ops;
    const char* from;
    const char* after;
  };
  const char* home = "main";
  const char* all = "main shop skin preGame scoreBoard";
  // clang-format off
  const Case cases[] = {
      // what                    operations                        from   shown after
      {"Shop",                   {&M::Shop},                       home,  "shop"},
      {"Shop",                   {&M::Shop},                       all,   "shop skin scoreBoard"},
      {"Skin",                   {&M::Skin},                       home,  "skin"},
      {"Skin",                   {&M::Skin},                       all,   "shop skin scoreBoard"},
      {"Shop then Skin",         {&M::Shop, &M::Skin},             home,  "shop skin"},
      {"Skin then Shop",         {&M::Skin, &M::Shop},             home,  "shop skin"},
      {"Shop, Skin, then Menu",  {&M::Shop, &M::Skin, &M::Menu},   home,  "main"},
      {"Menu",                   {&M::Menu},                       all,   "main scoreBoard"},
      {"PreGame",                {&M::PreGame},                    home,  "preGame"},
      {"PreGame",                {&M::PreGame},                    all,   "preGame scoreBoard"},
      {"PreGame then Shop",      {&M::PreGame, &M::Shop},          home,  "shop"},
      {"ClickScoreButton",       {&M::ClickScoreButton},           home,  "main scoreBoard"},
      {"ClickScoreButton",       {&M::ClickScoreButton},           all,   all},
      {"HideScoreBoard",         {&M::HideScoreBoard},             all,   "main shop skin preGame"},
      {"HideScoreBoard",         {&M::HideScoreBoard},             home,  "main"},
  };
  // clang-format on
  MenuAudioController* m = Menu();
  // Joins the names of the screens that are switched on themselves, in table order. It reads
  // shownSelf, not shown, so a hidden parent does not mask what an operation did to a screen.
  auto shown = [&] {
    std::string out;
    for (const MenuScreenRow& screen : kMenuScreens)
      if (m->ScreenObject(screen.screen)->shownSelf()) out.append(out.empty() ? "" : " ").append(screen.name);
    return out;
  };
  // Has to come before the loop, which overwrites the state the menu loaded with.
  EXPECT_EQ(shown(), home) << "the menu loads on its main screen";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << " from " << c.from);
    // Spaces around both the list and each name make the search match whole words only: " shop "
    // is found in " main shop skin ", but a name that is merely part of a longer one is not.
    const std::string from = std::string(" ").append(c.from).append(" ");
    for (const MenuScreenRow& screen : kMenuScreens) {
      const std::string word = std::string(" ").append(screen.name).append(" ");
      // Sets every screen in the table, shown or hidden, so no case inherits what the previous one
      // left behind.
      m->ScreenObject(screen.screen)->SetShown(from.find(word) != std::string::npos);
    }
    // Stops on a misspelt or misplaced name in the from list, which would otherwise test a
    // different starting state than the row says.
    ASSERT_EQ(shown(), c.from);
    // Called directly with no frame in between, so the result must be in place when the last
    // operation returns.
    for (auto op : c.ops) (m->*op)();
    EXPECT_EQ(shown(), c.after);
  }
}

TEST_F(MenuSceneTest, AShopPurchaseShowsAtOnceOnTheButtonsAndTheCoins) {
  store->SetInt("money", 1500);
  Start(store.get());
  Press("ShopButton");
  EXPECT_TRUE(Visible("SkinLock5"));
  Press("SkinButton5");
  EXPECT_EQ(Text("SkinInfo"), "Gold (for 1000 coins)");
  ASSERT_TRUE(Visible("BuyButton"));
  Press("BuyButton");
  // 1500 coins less the price of 1000 leaves 500, which the coin counter below shows padded to six
  // digits.
  EXPECT_EQ(store->GetInt("money"), 500);
  // Buying also equips: the saved skin becomes 5 and the highlight moves to it from skin 3.
  EXPECT_EQ(store->GetInt("skin"), 5);
  EXPECT_FALSE(Visible("SkinLock5"));
  EXPECT_FALSE(Visible("BuyButton"));
  EXPECT_TRUE(World::Current().FindNamed("SkinSelect5")->Find<UiImage>()->enabled());
  EXPECT_FALSE(World::Current().FindNamed("SkinSelect3")->Find<UiImage>()->enabled());
  EXPECT_EQ(Text("CoinsText"), "000500");
}

// What is chosen shows: an outline on the skin described (the highlight stays on the one equipped),
// OWNED on the skins owned (the skin table's text unchanged), an outline on the bonus described,
// EQUIPPED on the skin screen.
TEST_F(MenuSceneTest, TheChosenTheOwnedAndTheEquippedAreMarked) {
  store->SetInt("money", 1500);
  Start(store.get());
  Press("ShopButton");
  EXPECT_TRUE(Visible("SkinOwned3")) << "Default is owned from the first launch";
  EXPECT_FALSE(Visible("SkinOwned5"));
  // The thirteen skins have ids 0 to 12.
  for (int id = 0; id < 13; ++id)
    EXPECT_FALSE(Visible("SkinDescribed" + std::to_string(id))) << "nothing described yet";
  Press("SkinButton5");
  EXPECT_TRUE(Visible("SkinDescribed5"));
  EXPECT_FALSE(Visible("SkinDescribed3"));
  // Describing a skin does not equip it: the outline is on 5 while the highlight is still on 3.
  EXPECT_TRUE(World::Current().FindNamed("SkinSelect3")->Find<UiImage>()->enabled())
      << "the equipped skin keeps its highlight";
  Press("BuyButton");
  EXPECT_TRUE(Visible("SkinOwned5"));
  EXPECT_EQ(Text("SkinInfo"), "Gold (for 1000 coins)") << "the skin table's text, as it is";
  Press("SkinButton8");
  EXPECT_TRUE(Visible("SkinDescribed8"));
  EXPECT_FALSE(Visible("SkinDescribed5"));
  Press("ShopBackButton");

  Press("PlayButton");
  for (const char* b : {"ExtraLifeButtonChosen", "PowerButtonChosen", "X2ButtonChosen"})
    EXPECT_FALSE(Visible(b)) << b;
  Press("PowerButton");
  EXPECT_TRUE(Visible("PowerButtonChosen"));
  // Only one bonus is described at a time, so choosing this one must also take the outline off the
  // one before.
  Press("X2Button");
  EXPECT_TRUE(Visible("X2ButtonChosen"));
  EXPECT_FALSE(Visible("PowerButtonChosen"));
  Press("PreGameBackButton");

  Press("SkinsButton");
  Frames(2);
  EXPECT_TRUE(Visible("SkinEquipped")) << "the gelmo shown wears the equipped skin, and says so";
}

TEST_F(MenuSceneTest, TheRunWearsTheSkinChosenOnTheCarousel) {
  // A value of 1 under a skin's key marks it as owned.
  store->SetInt("skin_12", 1);
  Start(store.get());
  Press("SkinsButton");
  // Stepping left from the first skin wraps round to the last one.
  Press("SkinLeftButton");  // from 0: 12
  EXPECT_EQ(store->GetInt("skin"), 12);
  Press("SkinBackButton");
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  EXPECT_EQ(World::Current().FindNamed("Gelmo")->Find<AnimationController>()->selectedSkin(), 12);
}

TEST_F(MenuSceneTest, TheSkinScreenShowsTheSkinLastChosenInTheShop) {
  store->SetInt("skin_9", 1);
  Start(store.get());
  Press("SkinsButton");
  AnimationController* gelmo = World::Current().FindNamed("MenuGelmo")->Find<AnimationController>();
  EXPECT_EQ(gelmo->selectedSkin(), 3) << "the saved skin";
  EXPECT_EQ(Text("SkinName"), "Default");
  Press("SkinBackButton");
  Press("ShopButton");
  Press("SkinButton9");
  Press("ShopBackButton");
  Press("SkinsButton");
  // Reads through the pointer taken on the first visit: moving between screens shows and hides
  // objects without loading the scene again, so the same gelmo must have changed its skin.
  EXPECT_EQ(gelmo->selectedSkin(), 9);
  EXPECT_EQ(Text("SkinName"), "Rainbow (for 5000 coins)");
}

TEST_F(MenuSceneTest, TheSidePanelHoldsTheScoreBoardAndTheSettingsInOrder) {
  const char* column[] = {"ScoreButton",     "MusicButton",         "SoundButton",
                          "VibrationButton", "TutorialResetButton", "ShakeButton",
                          "BlinkingButton",  "BuzzButton",          "BoardButton"};
  SceneObject* c = World::Current().FindNamed("SidePanelColumn");
  ASSERT_EQ(c->transform().children().size(), std::size(column));
  // Compares the order of the children, while the loop at the end of the test compares their
  // places on screen.
  for (size_t i = 0; i < std::size(column); ++i)
    EXPECT_EQ(c->transform().children()[i]->owner().name(), column[i]);
  Press("LayoutButton");
  // The panel slides out over several frames, so its position is only checked after them.
  Frames(30);
  EXPECT_GE(Menu()->LayoutX(), MenuAudioController::kLayoutOut);
  Press("ScoreButton");
  EXPECT_TRUE(Visible("ScoreBoardPanel"));
  EXPECT_EQ(Text("ScoreBoardText"), "Default score: 000000\nRandom score: 000000");
  Press("CloseScoreButton");
  EXPECT_FALSE(Visible("ScoreBoardPanel"));
  // Each control added later takes the next place down the column.
  for (size_t i = 1; i < std::size(column); ++i) {
    ScreenRect above = World::Current().FindNamed(column[i - 1])->Find<UiRect>()->ComputeScreenRect(540, 960);
    ScreenRect next = World::Current().FindNamed(column[i])->Find<UiRect>()->ComputeScreenRect(540, 960);
    // Screen y grows upwards here, so a lower button has the smaller y. Its top edge, y plus h,
    // must lie strictly below the bottom edge of the one above, which rules out touching as well
    // as overlapping.
    EXPECT_LT(next.y + next.h, above.y) << column[i];
    EXPECT_FLOAT_EQ(next.x, above.x) << column[i];
  }
}

TEST_F(MenuSceneTest, TheShopHasRoomForTheVideoOffersUnderTheirSkins) {
  // The video offers sit in the free places under Bunny, Crown and Smile.
  auto isOffer = [](const std::string& name) {
    return name == "SkinOffer1" || name == "SkinOffer2" || name == "SkinOffer10";
  };
  Press("ShopButton");
  std::vector<std::pair<std::string, ScreenRect>> rects;
  World::Current().ForEachObject([&](SceneObject& o) {
    bool offer = isOffer(o.name());
    // Gathers the offers together with all they might cover: the shown buttons and the skin
    // description, which is not a button.
    if (o.shown() && o.Find<UiRect>() && (offer || o.Find<UiButton>() || o.name() == "SkinInfo"))
      rects.push_back({o.name(), o.Find<UiRect>()->ComputeScreenRect(540, 960)});
  });
  // Without this count the loop below would pass even if no offer were shown.
  ASSERT_EQ(std::count_if(rects.begin(), rects.end(), [&](const auto& r) { return isOffer(r.first); }), 3);
  for (const auto& [name, r] : rects) {
    if (!isOffer(name)) continue;
    // On a 540x960 screen one reference pixel is half a screen pixel, so 120 become 60. The 0.01
    // allows for float rounding.
    EXPECT_GE(std::min(r.w, r.h), 60.0f - 0.01f) << name << ": 120 reference pixels";
    for (const auto& [other, o] : rects) {
      // A rectangle is told from itself by name, so two objects sharing a name would not be
      // compared.
      if (other == name) continue;
      // Two rectangles are apart if one ends before the other begins on either axis. Touching
      // edges count as apart: a right edge at 60 and a left edge at 60 pass.
      bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
      EXPECT_TRUE(apart) << name << " overlaps " << other;
    }
  }
}

TEST_F(MenuSceneTest, PreGameBuysABonusAndStartCountsTheRun) {
  // Exactly the price of the bonus, so a balance equal to the price must be enough.
  store->SetInt("money", 1000);
  Start(store.get());
  Press("PlayButton");
  Press("X2Button");
  EXPECT_EQ(Text("BonusInfo"), "X2 coins (1000)");
  Press("BuyBonusButton");
  EXPECT_EQ(store->GetInt("bonus_3"), 1);
  EXPECT_EQ(Text("BonusInfo"), "X2 coins (maxed)");
  EXPECT_TRUE(Visible("X2ButtonHeld"));
  EXPECT_EQ(Text("X2ButtonHeldText"), "ON");
  EXPECT_FALSE(Visible("ExtraLifeButtonHeld"));
  // Written straight to the store, past the menu, so the label has to pick up the new count by
  // itself within the next frame.
  store->SetInt("bonus_1", 2);
  Frames(1);
  EXPECT_EQ(Text("ExtraLifeButtonHeldText"), "2/3");
  Press("ModePlusButton");
  EXPECT_EQ(Text("ModeText"), "Random");
  Press("StartButton");
  EXPECT_EQ(Scenes::currentIndex(), kRunScene);
  EXPECT_EQ(store->GetInt("countStartGame"), 1);
  EXPECT_EQ(store->GetInt("Mode"), 1);
}

// Every button a player can see on a screen is at least 120 reference pixels on each side and
// overlaps no other, at both a small and a full-size phone screen.
TEST_F(MenuSceneTest, ButtonsAreLargeEnoughAndApartOnEveryScreen) {
  // Set before the menus are loaded, so that the developer buttons are built and measured along
  // with the others.
  SetMenuDeveloperControls(true);
  for (auto size : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2400}}) {
    const int w = size.first, h = size.second;  // plain names: the lambda below captures them
    // The app goes first because it uses the services of the platform replaced on the next line.
    app.reset();
    platform = std::make_unique<HeadlessPlatform>();
    platform->display.SetSize(w, h);
    app = std::make_unique<App>(platform->services(store.get()));
    RegisterGameScenes(ShippedData());
    app->LoadNow(kMenuScene);
    Frames(2);
    float scale = UiRect::ScaleFor(w, h);
    MenuAudioController* m = Menu();
    // The main screen is looked at twice: with the side panel in, and out over its left side,
    // where only the panel's own controls and its handle count.
    // Then every screen an operation of the menu's table brings up.
    std::vector<ScreenOp> away;
    // Collects the operations from the menu's own table, so a screen added there is measured
    // without changing this test. A row counts if it shows at least one screen of the Away kind.
    for (const ScreenSwitch& row : kScreenSwitches)
      for (const MenuScreenRow& screen : kMenuScreens)
        if (screen.kind == ScreenKind::Away && row.shows.Has(screen.screen)) away.push_back(row.op);
    // Round 0 is the main screen, round 1 is the same with the side panel out, and from round 2 on
    // each operation has its turn: round 2 runs away[0].
    for (int screen = 0; screen < 2 + int(away.size()); ++screen) {
      bool panel = screen == 1;
      // Each round starts again from the main screen, so the screens of the previous round don't
      // add their buttons.
      m->Menu();
      if (panel) m->ShowLayout();
      if (screen >= 2) m->Switch(away[size_t(screen - 2)]);
      // Gives sliding panels time to settle, since the rectangles are taken where the controls are
      // at that moment.
      Frames(40);
      std::vector<std::pair<std::string, ScreenRect>> buttons;
      World::Current().ForEachObject([&](SceneObject& o) {
        if (!o.shown() || !(o.Find<UiButton>() || o.Find<UiSlider>()) || !o.Find<UiRect>()) return;
        // Walks up through all parents, so a control nested deep inside a panel that isn't in its
        // Shown state is left out too.
        for (SceneObject* up = o.parent(); up; up = up->parent())  // a panel waiting below the screen
          if (up->Find<PanelVisibility>() && up->Find<Animator>()->StateName() != "Shown") return;
        bool inPanel = o.parent() && o.parent()->name() == "SidePanelColumn";
        // With the panel out, only the column's direct children and the handle are kept; otherwise
        // only the column's children are dropped.
        if (panel ? !inPanel && o.name() != "LayoutButton" : inPanel) return;  // an idle panel is off screen
        buttons.push_back({o.name(), o.Find<UiRect>()->ComputeScreenRect(w, h)});
      });
      // Guards against filters that leave nothing, with which the loops below would pass without
      // checking a button.
      ASSERT_GE(buttons.size(), 3u);
      for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& [name, r] = buttons[i];
        SCOPED_TRACE(::testing::Message() << name << " at " << w << "x" << h);
        EXPECT_GE(std::min(r.w, r.h), 120 * scale - 0.01f);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= float(w) && r.y + r.h <= float(h))
            << "on screen: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // Starts after i, so each pair is compared once and no button with itself.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          const ScreenRect& o = buttons[j].second;
          bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
          EXPECT_TRUE(apart) << "overlaps " << buttons[j].first;
        }
      }
      if (panel) {
        // The same call that brought the panel out sends it back, so the next round begins with it
        // in.
        m->ShowLayout();
        Frames(40);
      }
    }
  }
}

TEST_F(MenuSceneTest, TheDeveloperControlsAppearOnlyWhenAskedFor) {
  EXPECT_FALSE(Visible("NoDeathButton"));
  EXPECT_FALSE(Visible("SpeedSlider"));
  SetMenuDeveloperControls(true);
  // The menu already loaded was built without the controls; they appear only once it is built
  // again with the switch on.
  Start(store.get());
  ASSERT_TRUE(Visible("NoDeathButton"));
  // The label names what the next press will do, not the current state: it offers to turn the mode
  // on while it is off. The comparison is exact, so the spelling here must match the label's.
  EXPECT_EQ(Text("NoDeathButtonText"), "Включить бесмертие");
  Press("NoDeathButton");
  EXPECT_TRUE(NoDeathMode::IsEnabled());
  EXPECT_EQ(Text("NoDeathButtonText"), "Выключить бесмертие");
  StartRun();
  EXPECT_TRUE(NoDeathMode::IsEnabled()) << "it lasts into the run";
  Scenes::Load(kMenuScene);
  Frames(2);
  EXPECT_EQ(Text("NoDeathButtonText"), "Выключить бесмертие") << "a new label reads the switch";
  Press("NoDeathButton");
  EXPECT_FALSE(NoDeathMode::IsEnabled());
  EXPECT_EQ(Text("NoDeathButtonText"), "Включить бесмертие");

  SceneObject* slider = World::Current().FindNamed("SpeedSlider");
  // One change of the slider has to reach both the component's speed and the text showing it.
  slider->Find<UiSlider>()->SetValue(1.5f);
  EXPECT_FLOAT_EQ(slider->Find<SLIDERTEST>()->speed, 1.5f);
  EXPECT_EQ(Text("SPEED TEST"), "1.5");

  Press("LinkButton");
  // An assertion, not an expectation, because the next line reads the first element.
  ASSERT_EQ(platform->device.openedUrls.size(), 1u);
  EXPECT_EQ(platform->device.openedUrls[0], ShippedData().developer.url);
}

TEST(WWWOpenTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  for (Case c :
       {Case{"https://example.com/gelmo", true}, Case{"http://example.com", true}, Case{"https://", false},
        Case{"file:///etc/passwd", false}, Case{"intent://x#Intent;end", false},
        Case{"javascript:alert(1)", false}, Case{"https://exa mple.com", false}, Case{"", false},
        Case{"HTTPS://example.com", false}, Case{"https:///path", false}})
    EXPECT_EQ(WWWOpen::IsWebAddress(c.url), c.opened) << c.url;
}

TEST(SliderTextTest, ValuesReadInTheirShortestDecimalForm) {
  EXPECT_EQ(SLIDERTEST::Decimal(2.5f), "2.5");
  EXPECT_EQ(SLIDERTEST::Decimal(1), "1");
  // The float nearest to 0.1 is really about 0.1000000015, so printing it with too many digits
  // would show the difference.
  EXPECT_EQ(SLIDERTEST::Decimal(0.1f), "0.1");
  // Negative zero must lose its sign, which ordinary float formatting would keep as "-0".
  EXPECT_EQ(SLIDERTEST::Decimal(-0.0f), "0");
}

}  // namespace
}  // namespace gelmo::testing
