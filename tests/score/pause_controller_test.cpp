#include <gtest/gtest.h>

#include <string>

#include "player/player_controller.hpp"
#include "player/player_fixture.hpp"
#include "progress/save_keys.hpp"
#include "score/score_fixture.hpp"

namespace gelmo::testing {
namespace {

class PauseTest : public ScoreTest {
 protected:
  void SetUp() override {
    ScoreTest::SetUp();
    s = LoadRun();
  }
  void Open() {
    s.pause.pauseButton->Click();
    Frames(1);
  }
  void Close() {
    s.pause.closeButton->Click();
    Frames(1);
  }
  ScoreScene s;
};

TEST_F(PauseTest, OpeningFreezesTheRunAndClosingRestoresTheExactTimeScale) {
  s.score->score = 37;
  SaveKeys::Write(SaveKeys::KeyBest, 120);
  for (float scale : {1.0f, 1.12f, 0.75f, 1.25f, 0.01f}) {
    Time::SetScale(scale);
    Frames(1);
    Open();
    EXPECT_TRUE(s.pause.controller->IsOpen());
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_EQ(s.run.main->pause, 0.0f);
    EXPECT_EQ(s.pause.controller->saveTimeScale, scale);
    EXPECT_FALSE(s.pause.PauseButtonShown());
    EXPECT_EQ(s.pause.PanelState(), "Shown");
    EXPECT_EQ(s.pause.scoreText->text(), "SCORE 37");
    EXPECT_EQ(s.pause.bestScoreText->text(), "BEST SCORE\n120");

    // Game time stands still while the screen is open.
    float before = Time::gameTime();
    Frames(30);
    EXPECT_EQ(Time::gameTime(), before);

    Close();
    EXPECT_FALSE(s.pause.controller->IsOpen());
    EXPECT_EQ(Time::scale(), scale);
    EXPECT_EQ(s.run.main->pause, 1.0f);
    EXPECT_TRUE(s.pause.PauseButtonShown());
    EXPECT_EQ(s.pause.PanelState(), "Hidden");
  }
}

TEST_F(PauseTest, TheLabelsShowTheScoreOfTheMomentAndTheStoredBestWithoutIt) {
  struct Case {
    int score, best;
    const char* scoreText;
    const char* bestText;
  } cases[] = {{0, 0, "SCORE 0", "BEST SCORE\n0"},
               {37, 120, "SCORE 37", "BEST SCORE\n120"},
               {900, 120, "SCORE 900", "BEST SCORE\n120"}};
  for (const Case& c : cases) {
    s.score->score = c.score;
    SaveKeys::Write(SaveKeys::KeyBest, c.best);
    Open();
    EXPECT_EQ(s.pause.scoreText->text(), c.scoreText);
    EXPECT_EQ(s.pause.bestScoreText->text(), c.bestText);
    Close();
  }
}

TEST_F(PauseTest, TheMenuButtonAbandonsTheRunAndTheNextRunStartsAtTimeScaleOne) {
  SaveKeys::Write(SaveKeys::KeyMoney, 300);
  SaveKeys::Write(SaveKeys::KeyBest, 120);
  s.score->score = 900;
  Time::SetScale(1.12f);
  Open();
  s.pause.menuButton->Click();
  Frames(1);
  EXPECT_EQ(Scenes::currentIndex(), 0);
  EXPECT_EQ(Time::scale(), 1.0f);
  EXPECT_EQ(SaveKeys::Read(SaveKeys::KeyMoney), 300);
  EXPECT_EQ(SaveKeys::Read(SaveKeys::KeyBest), 120);
  EXPECT_FALSE(PauseController::Instance);

  // The next run registers its own pause screen and runs at time scale 1.
  ScoreScene next = LoadRun();
  EXPECT_EQ(PauseController::Instance, next.pause.controller);
  EXPECT_EQ(Time::scale(), 1.0f);
  EXPECT_EQ(next.run.main->pause, 1.0f);
}

TEST_F(PauseTest, ShowTwiceAndHideWhileClosedChangeNothing) {
  // Closing a screen that was never opened must not restore a time scale never saved.
  Time::SetScale(1.12f);
  Close();
  EXPECT_EQ(Time::scale(), 1.12f);
  EXPECT_TRUE(s.pause.PauseButtonShown());

  // A second Show while open would save 0 and leave the run frozen after closing.
  Open();
  s.pause.controller->Show();
  Frames(1);
  EXPECT_EQ(s.pause.controller->saveTimeScale, 1.12f);
  Close();
  EXPECT_EQ(Time::scale(), 1.12f);
  EXPECT_EQ(s.run.main->pause, 1.0f);
}

TEST_F(PauseTest, LosingFocusOpensTheScreenOnceForEveryKindOfInterruption) {
  for (AppEvent e : {AppEvent::FocusLost, AppEvent::WillEnterBackground, AppEvent::BackPressed}) {
    Time::SetScale(1.12f);
    app->PostEvent(e);
    Frames(1);
    EXPECT_TRUE(s.pause.controller->IsOpen()) << int(e);
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_EQ(s.run.main->pause, 0.0f);
    EXPECT_FALSE(s.pause.PauseButtonShown());

    // Further interruptions, and coming back, leave the open screen as it is.
    app->PostEvent(AppEvent::BackPressed);
    app->PostEvent(AppEvent::FocusLost);
    app->PostEvent(AppEvent::FocusGained);
    app->PostEvent(AppEvent::DidEnterForeground);
    Frames(2);
    EXPECT_TRUE(s.pause.controller->IsOpen());
    EXPECT_EQ(s.pause.controller->saveTimeScale, 1.12f);

    Close();
    EXPECT_EQ(Time::scale(), 1.12f) << int(e);
    EXPECT_EQ(s.run.main->pause, 1.0f);
  }
}

TEST_F(PauseTest, RegainingFocusAloneOpensNothing) {
  app->PostEvent(AppEvent::FocusGained);
  app->PostEvent(AppEvent::DidEnterForeground);
  Frames(2);
  EXPECT_FALSE(s.pause.controller->IsOpen());
  EXPECT_EQ(Time::scale(), 1.0f);
}

TEST_F(PauseTest, ASecondScreenDestroysItselfAndLeavesNoHandlerBehindOnASharedButton) {
  PauseScreen second = PauseScreen::Build(s.pause.pauseButton);
  SceneObject* secondPanel = second.panel;
  Ref<SceneObject> secondRef(secondPanel);
  Frames(1);  // its start, then its object goes at the end of the frame
  EXPECT_FALSE(secondRef.alive());
  EXPECT_EQ(PauseController::Instance, s.pause.controller);

  Time::SetScale(1.12f);
  Open();  // the shared button now also carries the gone screen's handler
  EXPECT_TRUE(s.pause.controller->IsOpen());
  EXPECT_EQ(s.pause.controller->saveTimeScale, 1.12f);
  Close();
  EXPECT_EQ(Time::scale(), 1.12f);

  // Only the registered screen answers an interruption.
  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  EXPECT_TRUE(s.pause.controller->IsOpen());
}

TEST_F(ScoreTest, AnInterruptionBeforeThePauseScreenStartsLeavesTheRunPlaying) {
  // The screen is not wired to its animator before its start: opening it then would freeze the
  // run behind a panel that never shows.
  ScoreScene scene;
  build1 = [&] { scene = ScoreScene::Build(); };
  app->LoadNow(1);
  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  EXPECT_FALSE(scene.pause.controller->IsOpen());
  EXPECT_EQ(Time::scale(), 1.0f);
  EXPECT_EQ(scene.run.main->pause, 1.0f);
  EXPECT_TRUE(scene.pause.PauseButtonShown());

  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  EXPECT_TRUE(scene.pause.controller->IsOpen());
  EXPECT_EQ(scene.pause.PanelState(), "Shown");
}

// The run over: the real last hit freezes the run under its popup.
class PauseOverALostRunTest : public PlayerTest {};

TEST_F(PauseOverALostRunTest, NeitherAClickNorAnInterruptionOpensTheScreenOverALostRun) {
  SceneObject* counter = CreateObject("ScoreUI");
  counter->Add<UiText>();
  counter->Add<ScoreUI>()->score = 40;
  PauseScreen pause = PauseScreen::Build();
  RunFor(1.0);  // past the hit timeout that counts from the app's start
  Time::SetScale(1.12f);

  player->SetAdditionPower(1);
  player->Death();
  ASSERT_EQ(main->pause, 0.0f);
  ASSERT_EQ(SaveKeys::Read(SaveKeys::KeyMoney), 40);

  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  pause.pauseButton->Click();
  Frames(1);
  EXPECT_FALSE(pause.controller->IsOpen());
  EXPECT_EQ(Time::scale(), 1.12f);
  // The close button cannot unfreeze the lost run either.
  pause.closeButton->Click();
  Frames(1);
  EXPECT_EQ(main->pause, 0.0f);
  EXPECT_EQ(Time::scale(), 1.12f);

  // After a continue the run plays again and the screen opens as usual.
  player->ShowContinue();
  Frames(1);
  float scale = Time::scale();
  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  EXPECT_TRUE(pause.controller->IsOpen());
  pause.closeButton->Click();
  Frames(1);
  EXPECT_EQ(Time::scale(), scale);
  EXPECT_EQ(main->pause, 1.0f);
}

}  // namespace
}  // namespace gelmo::testing
