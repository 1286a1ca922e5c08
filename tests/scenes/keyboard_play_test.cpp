// A whole game by keyboard, on the real scenes: Enter twice (PLAY, START) starts a run, P pauses and Enter
// resumes, Space shoots, and an arrow crosses the shaft, all through the input a person's keys feed.
#include <gtest/gtest.h>

#include "scenes_fixture.hpp"
#include "score/pause_controller.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

TEST_F(SceneTest, AKeyboardAloneStartsARunPausesResumesShootsAndCrosses) {
  NoDeathMode::SetEnabled(true);
  auto press = [&](Key k) {
    platform->input.PressKey(k);
    Frames(2);
  };
  auto pressEither = [&](Key ui, Key game) {
    platform->input.tracker()->PressEither(ui, game);
    Frames(1);
  };
  store->SetInt("completeTutorial", 1);  // the tutorial's own steps are not under test here
  press(Key::Enter);                     // PLAY: on to the pre-game screen
  Frames(30);
  press(Key::Enter);  // START
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  Frames(30);
  ASSERT_TRUE(MainController::instance.get());
  PlayerController* gelmo = MainController::instance.get()->PlayerController();
  ASSERT_NE(gelmo, nullptr);

  press(Key::P);
  ASSERT_TRUE(PauseController::Instance.get());
  EXPECT_TRUE(PauseController::Instance.get()->IsOpen());
  Frames(60);         // the panel slides in
  press(Key::Enter);  // the pause screen's primary button: RESUME
  EXPECT_FALSE(PauseController::Instance.get()->IsOpen());
  Frames(60);

  ASSERT_EQ(gelmo->cooldown, 0);
  pressEither(Key::Space, Key::K);  // Space: in a run it only ever shoots
  EXPECT_GT(gelmo->cooldown, 0) << "a shot starts its cooldown";
  Frames(120);

  bool wasRight = gelmo->_isRight;
  pressEither(wasRight ? Key::Left : Key::Right, wasRight ? Key::A : Key::D);
  Frames(60);
  EXPECT_NE(gelmo->_isRight, wasRight);
}

}  // namespace
}  // namespace gelmo::testing
