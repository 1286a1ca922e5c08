// Keys reach buttons the way taps do: Enter presses the focused or the primary button, arrows
// move the focus, hotkeys press their button, and nothing under a panel is ever pressed. A press
// with two meanings goes to the UI when it can use it and to the game otherwise.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo::testing {
namespace {

class UiKeysTest : public EngineTest {
 protected:
  // A button centred at `at` (reference pixels from the screen's centre) that counts its clicks.
  UiButton* Button(const char* name, Vector2 at, int& clicks, Transform* parent = nullptr) {
    UiRectSettings s;
    s.position = at;
    s.size = {200, 120};
    SceneObject* o = CreateObject(name, parent);
    o->Add<UiRect>(s);
    o->Add<UiImage>();
    UiButton* b = o->Add<UiButton>();
    b->OnClick([&clicks] { ++clicks; });
    return b;
  }
  void Press(Key k) {
    platform.input.PressKey(k);
    Frames(1);
  }
  UiButton* Focused() { return app->ui().focused(); }
};

TEST_F(UiKeysTest, EnterPressesThePrimaryButtonAndArrowsMoveTheFocusToTheNearestOneThatWay) {
  int play = 0, shop = 0, music = 0, sound = 0;
  UiButton* bPlay = Button("play", {0, 0}, play);
  bPlay->primary = true;
  UiButton* bShop = Button("shop", {0, 300}, shop);
  UiButton* bMusic = Button("music", {-250, -400}, music);
  UiButton* bSound = Button("sound", {250, -400}, sound);
  Press(Key::Enter);
  EXPECT_EQ(play, 1);
  EXPECT_EQ(Focused(), nullptr);

  struct Step {
    Key key;
    UiButton* focus;
  } steps[] = {
      {Key::Up, bPlay},                           // the first arrow focuses the primary button
      {Key::Up, bShop},                           // straight up
      {Key::Up, bShop},                           // nothing further up: the focus stays
      {Key::Down, bPlay},   {Key::Down, bMusic},  // both are below; the first found of two equals wins
      {Key::Right, bSound}, {Key::Left, bMusic},
  };
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Focused(), s.focus) << int(s.key);
  }
  Press(Key::Enter);
  EXPECT_EQ(music, 1);
  EXPECT_EQ(play, 1);
  EXPECT_EQ(shop + sound, 0);
}

TEST_F(UiKeysTest, KeysNeverPressAButtonUnderAPanelAndThePanelsPrimaryWins) {
  int behind = 0, resume = 0, shot = 0;
  UiButton* b = Button("play", {0, 0}, behind);
  b->primary = true;
  UiButton* hot = Button("shot", {0, -600}, shot);
  hot->hotkey = Key::K;
  UiRectSettings cover;
  cover.anchorMin = {0, 0};
  cover.anchorMax = {1, 1};
  cover.size = {0, 0};
  SceneObject* panel = CreateObject("panel");
  panel->Add<UiRect>(cover);
  panel->Add<UiImage>();
  UiButton* r = Button("resume", {0, 200}, resume, &panel->transform());
  r->primary = true;
  Press(Key::Enter);
  Press(Key::K);
  EXPECT_EQ(resume, 1);
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(shot, 0);
  panel->SetShown(false);
  Press(Key::Enter);
  Press(Key::K);
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(shot, 1);
  EXPECT_EQ(resume, 1);
}

// Records what the game side saw of this frame's keys, after the UI had its turn.
class KeyWatcher : public Component {
 public:
  GELMO_COMPONENT(KeyWatcher)
  void OnFrame() override {
    q = Input::KeyPressed(Key::Q);
    w = Input::KeyPressed(Key::W);
  }
  bool q = false, w = false;
};

TEST_F(UiKeysTest, APressWithTwoMeaningsGoesToTheUiOnlyWhenItCanUseIt) {
  auto* watcher = CreateObject("watcher")->Add<KeyWatcher>();
  int clicks = 0, shots = 0;
  UiButton* hot = Button("shot", {0, -600}, shots);
  hot->hotkey = Key::K;
  struct Case {
    const char* what;
    bool withPrimary;
    Key ui, game;
    bool gameSees, clicked, shot;
  } cases[] = {
      {"A in a run hops", false, Key::Enter, Key::Q, true, false, false},
      {"A on a menu presses", true, Key::Enter, Key::Q, false, true, false},
      {"Space with nothing to press shoots", false, Key::Space, Key::K, false, false, true},
      {"Space on a menu presses", true, Key::Space, Key::K, false, true, false},
      {"Up in a run shifts", false, Key::Up, Key::W, true, false, false},
  };
  UiButton* menu = nullptr;
  for (const Case& c : cases) {
    if (c.withPrimary && !menu) {
      menu = Button("menu", {0, 0}, clicks);
      menu->primary = true;
    }
    if (menu) menu->owner().SetShown(c.withPrimary);
    Frames(1);
    int before = clicks, shotsBefore = shots;
    platform.input.tracker()->PressEither(c.ui, c.game);
    Frames(1);
    EXPECT_EQ(watcher->q || watcher->w, c.gameSees) << c.what;
    EXPECT_EQ(clicks > before, c.clicked) << c.what;
    EXPECT_EQ(shots > shotsBefore, c.shot) << c.what;
  }
}

// In a run Space is the shot alone: even with a panel's main button up, it presses nothing.
TEST_F(UiKeysTest, WhereTheSceneSaysSoSpaceNeverPresses) {
  int clicks = 0;
  UiButton* menu = Button("menu", {0, 0}, clicks);
  menu->primary = true;
  UiSystem::SetSpacePresses(false);
  platform.input.tracker()->PressEither(Key::Space, Key::K);
  Frames(1);
  EXPECT_EQ(clicks, 0);
  platform.input.tracker()->PressKey(Key::Enter);
  Frames(1);
  EXPECT_EQ(clicks, 1) << "Enter still does";
  UiSystem::SetSpacePresses(true);
}

}  // namespace
}  // namespace gelmo::testing
