// The shipped tutorial played through the ordinary input path from a fresh save: keys and
// taps reach the gelmo, button presses land on the screen's controls.
#include <gtest/gtest.h>

#include <functional>

#include "run/game_controller.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"
#include "tools/run_session.hpp"
#include "tutorial/tutorial_data.hpp"

namespace gelmo::testing {
namespace {

class TutorialSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    auto fresh = std::make_unique<MemoryStore>();  // a fresh save
    Start(fresh.get());
    store = std::move(fresh);
  }
  PlayerController* Gelmo() { return MainController::instance->PlayerController(); }
  void Key(Key k) {
    platform->input.PressKey(k);
    Frames(1);
  }
  void Tap() {
    Vector2 p{float(Display::width()) * 0.5f, float(Display::height()) * 0.4f};
    platform->input.Down(p, 7);
    Frames(1);
    platform->input.Up(p, 7);
    Frames(1);
  }
  // Frames until the tutorial shows step `index` frozen, at most `seconds` of real time.
  bool WaitForStep(int index, double seconds = 10) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      TutorialController* c = TutorialController::Instance.get();
      if (c && c->currentIndex == index && Time::scale() == 0) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(TutorialSceneTest, PausingDuringAStepThatWaitsForAHopNeverLeavesTheGelmoStuck) {
  StartRun();
  ASSERT_TRUE(WaitForStep(0, 1));
  Key(Key::D);
  ASSERT_TRUE(WaitForStep(1));  // waits for a hop: a tap
  // The tap on the pause button reaches the gelmo too. Taken as the hop, it would start a move
  // that the paused run holds and the restored time scale 0 then holds for good.
  Press("PauseButton");
  EXPECT_EQ(MainController::instance->pause, 0);
  EXPECT_FALSE(Gelmo()->_block) << "no hop was started under the pause screen";
  EXPECT_EQ(Time::scale(), 0);
  Frames(60);            // the pause screen slides in
  Press("CloseButton");  // a tap in a running game: it may be the hop, as anywhere in a run
  EXPECT_EQ(MainController::instance->pause, 1);
  Frames(60);
  EXPECT_FALSE(Gelmo()->_block) << "the gelmo is free to move";
  if (Time::scale() == 0) Tap();
  EXPECT_GT(Time::scale(), 0);
}

TEST_F(TutorialSceneTest, AHopUnderWayWhenTheNextZoneIsReachedEndsBeforeTheStepFreezesTheGame) {
  StartRun();
  ASSERT_TRUE(WaitForStep(0, 1));
  Key(Key::D);
  ASSERT_TRUE(WaitForStep(1));
  // Hop again and again, as an eager player would, into the zone of the next step.
  TutorialController* c = TutorialController::Instance.get();
  for (int i = 0; i < 60 * 5 && c->currentIndex == 1; ++i) {
    if (!Gelmo()->_block) Key(Key::Q);
    else Frames(1);
  }
  ASSERT_EQ(c->currentIndex, 2);
  ASSERT_TRUE(WaitForStep(2, 1));
  EXPECT_FALSE(Gelmo()->_block);
  Key(Key::W);
  EXPECT_GT(Time::scale(), 0) << "the step waiting for an up move could be left";
}

TEST_F(TutorialSceneTest, ARunLeftDuringTheBossStepLeavesNoTutorialAndTheNextOwlShowsItAgain) {
  auto bossStep = [&] {
    NoDeathMode::SetEnabled(true);
    MainController::instance->GameController()->CreateOwl();
    for (int i = 0; i < 60 * 20 && !TutorialController::IsActive(); ++i) Frames(1);
    return TutorialController::IsActive() && Time::scale() < 0.02f;
  };
  struct Way {
    const char* name;
    std::function<void()> leave;
    float nextScale;  // the time scale the next run begins with
  };
  const Way ways[] = {
      {"the pause screen",
       [&] {
         Press("PauseButton");
         Frames(60);
         Press("MenuButton");
       },
       1.0f},
      {"the run-over popup",
       [&] {
         NoDeathMode::SetEnabled(false);
         for (int i = 0; i < 600 && MainController::instance->pause > 0; ++i) {
           Gelmo()->Death();
           Frames(1);
         }
         Frames(90);
         Press("PopupMenuButton");
       },
       0.75f},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    store->SetInt("completeTutorial", 1);
    store->SetInt("completeBossTutorial", 0);
    Time::SetScale(1);
    StartRun();
    ASSERT_EQ(Scenes::currentIndex(), kRunScene);
    ASSERT_TRUE(bossStep());
    way.leave();
    ASSERT_EQ(Scenes::currentIndex(), kMenuScene);
    EXPECT_FALSE(TutorialController::IsActive());

    StartRun();
    ASSERT_EQ(Scenes::currentIndex(), kRunScene);
    Frames(60);
    EXPECT_FALSE(TutorialController::IsActive());
    EXPECT_FLOAT_EQ(Time::scale(), way.nextScale);
    for (auto gate : {&TutorialController::UnPauseJump, &TutorialController::UnPauseRight,
                      &TutorialController::UnPauseUp})
      EXPECT_TRUE(gate());
    NoDeathMode::SetEnabled(true);
    Frames(60 * 6);
    EXPECT_NE(FindTagged("Enemy"), nullptr) << "the spawner places hazards";
    EXPECT_FALSE(TutorialData::IsCompleteBossTutorial());
    ASSERT_TRUE(bossStep()) << "the next owl shows the boss step again";
    Press("ShotButton");
    EXPECT_TRUE(TutorialData::IsCompleteBossTutorial());
    EXPECT_FALSE(TutorialController::IsActive());
    Press("PauseButton");
    Frames(60);
    Press("MenuButton");
    ASSERT_EQ(Scenes::currentIndex(), kMenuScene);
  }
}

TEST_F(TutorialSceneTest, LosingFocusDuringAFrozenStepOpensThePauseAndTheStepStaysFrozen) {
  StartRun();
  ASSERT_TRUE(WaitForStep(0, 1));
  app->PostEvent(AppEvent::FocusLost);
  Frames(1);
  EXPECT_EQ(MainController::instance->pause, 0);
  app->PostEvent(AppEvent::FocusGained);
  Frames(60);
  Press("CloseButton");
  Frames(60);
  EXPECT_EQ(Time::scale(), 0);
  EXPECT_EQ(TutorialController::Instance->currentIndex, 0);
  Key(Key::D);
  EXPECT_GT(Time::scale(), 0);
}

TEST(TutorialBotTest, TheBotPlaysTheTutorialFromAFreshSaveAndGoesOnToWholeRuns) {
  SessionOptions o;
  o.seed = 5;
  o.botOptions.giveUpAfter = 25;
  BotSession s(o);
  bool enemyAfterEnd = false;
  s.afterFrame = [&](App&) {
    if (TutorialData::IsCompleteTutorial() && FindTagged("Enemy")) enemyAfterEnd = true;
  };
  s.Seconds(90);
  EXPECT_TRUE(TutorialData::IsCompleteTutorial());
  EXPECT_TRUE(enemyAfterEnd) << "hazards came once the tutorial was over";
  EXPECT_GE(s.stats.finishedRuns, 1u);
  EXPECT_GE(s.stats.runs, 2u);
}

}  // namespace
}  // namespace gelmo::testing
