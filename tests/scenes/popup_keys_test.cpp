// Keys on the run's panels, pressed through input scripts as a player's keyboard and gamepad press
// them: the run-over popup ignores a key until it has been let go once after the popup came up,
// Space never presses a button in a run, and the keys that pause a run resume it.
#include <gtest/gtest.h>

#include "app/input_script.hpp"
#include "scenes_fixture.hpp"
#include "score/pause_controller.hpp"
#include "stage/main_controller.hpp"

namespace gelmo::testing {
namespace {

class PanelKeysTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    store->SetInt("bonus_1", 0);  // no extra life to spend at the last hit
    StartRun();
    ASSERT_EQ(Scenes::currentIndex(), kRunScene);
    Frames(30);
    app->onFrameStart = [this] {
      _script.Feed(1e9, *platform->input.tracker(), app->world(), Display::width(), Display::height());
    };
  }
  // Script lines, all due at once ("key Enter down", "pad A"); each following frame takes the
  // releases they leave pending.
  void Keys(const std::string& lines) {
    std::string text;
    for (size_t at = 0; at < lines.size();) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      text += "0 " + lines.substr(at, end - at) + "\n";
      at = end + 1;
    }
    ASSERT_FALSE(InputScript::Parse(text, "keys", _script));
    Frames(2);
  }
  bool InRun() const { return Scenes::currentIndex() == kRunScene; }
  PauseController* Pause() const { return PauseController::Instance.get(); }

  InputScript _script;
};

TEST_F(PanelKeysTest, AKeyHeldOrHammeredAsTheRunEndsPressesNothingOnThePopupUntilLetGo) {
  struct Case {
    const char* what;
    const char* before;  // during play, as the run ends
    const char* after;   // once the popup is up
    bool pressed;        // the popup's main button (MENU) was pressed
  } cases[] = {
      {"Enter held through the end", "key Enter down", "key Enter", false},
      {"Enter held, then let go and pressed", "key Enter down", "key Enter up\nkey Enter", true},
      {"the gamepad's A held through the end", "pad A down", "pad A", false},
      {"A hammered: the first press after the popup is held back", "pad A", "pad A", false},
      {"A let go once, then pressed", "pad A", "pad A up\npad A", true},
      {"Space hammered shoots, never presses", "key Space", "key Space\nkey Space\nkey Space", false},
      {"K is the shot alone", "key K", "key K\nkey K", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!InRun()) StartRun();
    ASSERT_TRUE(InRun());
    Frames(30);
    Keys(c.before);
    EndTheRun();
    Frames(40);  // the popup slides in
    ASSERT_TRUE(FindNamed("PopupMenuButton")) << "the popup is up";
    Keys(c.after);
    Frames(2);
    EXPECT_EQ(!InRun(), c.pressed);
    Keys("key Enter up\npad A up");  // nothing held into the next case
    if (InRun()) Press("PopupMenuButton");
    Frames(2);
  }
}

// The hold ends with the popup: on the menu that MENU (tapped) leads to, Enter presses at once.
TEST_F(PanelKeysTest, OnceThePopupIsGoneKeysPressAsEver) {
  EndTheRun();
  Frames(40);
  Press("PopupMenuButton");
  Frames(5);
  ASSERT_EQ(Scenes::currentIndex(), kMenuScene);
  Keys("key Enter");
  EXPECT_TRUE(FindNamed("PreGameCanvas") && FindNamed("PreGameCanvas")->shown()) << "PLAY was pressed";
}

// The run's own controls do not show through the popup's shade, and come back with a continue.
TEST_F(PanelKeysTest, ThePopupHidesTheShotAndPauseButtonsUntilTheRunGoesOn) {
  auto shown = [](const char* name) {
    SceneObject* o = World::Current().FindNamed(name);
    return o && o->shown();
  };
  ASSERT_TRUE(shown("ShotButton") && shown("PauseButton"));
  EndTheRun();
  Frames(40);
  EXPECT_FALSE(shown("ShotButton"));
  EXPECT_FALSE(shown("PauseButton"));
  MainController::instance->PlayerController()->ShowContinue();
  Frames(40);
  EXPECT_TRUE(shown("ShotButton"));
  EXPECT_TRUE(shown("PauseButton"));
}

TEST_F(PanelKeysTest, TheKeysThatPauseARunResumeIt) {
  struct Case {
    const char* open;
    const char* close;
  } cases[] =
      {
          {"key P", "key P"},          {"key Escape", "key Escape"}, {"pad Start", "pad Start"},
          {"pad B", "pad B"},          {"key P", "key Escape"},      {"pad Start", "pad B"},
          {"key Escape", "key Enter"},  // and RESUME is the screen's main button
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.open) + ", then " + c.close);
    Keys(c.open);
    ASSERT_TRUE(Pause()->IsOpen());
    EXPECT_EQ(MainController::instance->pause, 0);
    Frames(30);
    Keys(c.close);
    EXPECT_FALSE(Pause()->IsOpen());
    EXPECT_EQ(MainController::instance->pause, 1);
    EXPECT_TRUE(InRun());
    Frames(10);
  }
  // Space presses nothing on the pause screen either: it is the shot, and the run is frozen.
  Keys("key P");
  Frames(30);
  Keys("key Space");
  EXPECT_TRUE(Pause()->IsOpen());
}

}  // namespace
}  // namespace gelmo::testing
