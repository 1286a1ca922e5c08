// The tutorial's flow over the small fixture: the frozen start, the gates, the timeout on
// real time, the continue button, the boss step, the zones and the completion flags.
#include <gtest/gtest.h>

#include <cmath>

#include "tutorial/remove_tutorial.hpp"
#include "tutorial/tutorial_fixture.hpp"

namespace gelmo::testing {
namespace {

enum class Move { Jump, Right, Up, Shot };

// Asking is more than a query: an allowed move also resolves the step and restores the time scale.
bool Ask(Move m) {
  switch (m) {
    case Move::Jump: return TutorialController::UnPauseJump();
    case Move::Right: return TutorialController::UnPauseRight();
    case Move::Up: return TutorialController::UnPauseUp();
    case Move::Shot: return TutorialController::UnPauseShot();
  }
  return false;
}

// The scale is set to 0.75 before the scene loads; it is kept in currentTimeScale while the step
// holds the game at 0. Of the finger's two hints only the one for the awaited move shows.
TEST_F(TutorialTest, AFreshSaveStartsFrozenOnTheFirstStepWithWhatItShows) {
  Load(0.75f);
  EXPECT_TRUE(TutorialController::IsActive());
  EXPECT_EQ(t.controller->currentIndex, 0);
  EXPECT_EQ(Time::scale(), 0);
  EXPECT_FLOAT_EQ(TutorialController::currentTimeScale, 0.75f);
  EXPECT_TRUE(t.panel->shown());
  EXPECT_EQ(t.text->text(), "right");
  EXPECT_TRUE(t.finger->shown());
  EXPECT_TRUE(t.right->shown());
  EXPECT_FALSE(t.up->shown());
  EXPECT_FALSE(t.tap->shown());
  EXPECT_FALSE(t.points->shown());
  EXPECT_FALSE(t.power->shown());
  Frames(60);
  EXPECT_EQ(Time::scale(), 0) << "nothing but the awaited move ends the step";
}

TEST_F(TutorialTest, OnlyTheAwaitedMovePassesAndItRestoresTheScaleTheRunBeganWith) {
  Load(0.75f);
  struct Case {
    int step;
    Move awaited;
  };
  for (Case c : {Case{0, Move::Right}, Case{1, Move::Jump}, Case{2, Move::Up}}) {
    for (Move m : {Move::Jump, Move::Right, Move::Up, Move::Shot}) {
      // Shown afresh for each of the 12 pairs, since an awaited move resolves the step and would
      // leave the scale at 0.75 for the next one.
      t.controller->ShowStep(c.step, 0);
      bool allowed = Ask(m);
      EXPECT_EQ(allowed, m == c.awaited) << "step " << c.step << " move " << int(m);
      EXPECT_FLOAT_EQ(Time::scale(), m == c.awaited ? 0.75f : 0.0f)
          << "step " << c.step << " move " << int(m);
      EXPECT_TRUE(TutorialController::IsActive());
    }
  }
}

TEST_F(TutorialTest, ACompletedTutorialLeavesEveryGateOpenAndTheScaleAlone) {
  // Saved before the load, so the scene starts with the flag already set; the scale given to Load
  // must then pass through untouched.
  SaveFlags(true, false);
  Load(0.75f);
  EXPECT_FALSE(TutorialController::IsActive());
  EXPECT_FALSE(t.panel->shown());
  EXPECT_FALSE(t.finger->shown());
  EXPECT_FALSE(t.tap->shown());
  for (Move m : {Move::Jump, Move::Right, Move::Up}) EXPECT_TRUE(Ask(m));
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
}

TEST_F(TutorialTest, ATimeoutStepUnfreezesOnRealTimeAndWaitsForAPausedRunToResume) {
  Load(1.0f);
  t.controller->ShowStep(4, 0);
  EXPECT_FALSE(t.panel->shown()) << "an empty message hides the panel";
  // 2.9 and then 0.2 more seconds lie on either side of the 3-second timeout. The game clock
  // stands still at scale 0, so only real time can run it out.
  RunFor(2.9);
  EXPECT_EQ(Time::scale(), 0);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);

  // The pause screen holds 0 and puts back what it saved (0) when it closes: restoring under
  // it would leave the step frozen with its timeout spent.
  t.controller->ShowStep(4, 0);
  // One second runs before the pause (0 is paused, 1 is running) and three during it, so the
  // timeout passes while paused and the first frame after the resume restores the scale.
  RunFor(1);
  t.main->pause = 0;
  RunFor(3);
  EXPECT_EQ(Time::scale(), 0);
  t.main->pause = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
}

// A refused move does not use up the step: the same move passes once the run goes on.
TEST_F(TutorialTest, MovesAskedWhileTheRunIsPausedAreRefusedAndTheStepStaysFrozen) {
  Load(1.0f);
  t.main->pause = 0;
  EXPECT_FALSE(TutorialController::UnPauseRight());
  EXPECT_EQ(Time::scale(), 0);
  t.main->pause = 1;
  EXPECT_TRUE(TutorialController::UnPauseRight());
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
}

TEST_F(TutorialTest, TheContinueButtonResolvesOnlyAStepThatOffersIt) {
  Load(1.0f);
  t.controller->TapToContinue();
  EXPECT_EQ(Time::scale(), 0) << "step 0 has no continue button";
  t.controller->ShowStep(3, 0);
  EXPECT_TRUE(t.tap->shown());
  EXPECT_TRUE(t.power->shown());
  t.controller->TapToContinue();
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_TRUE(t.panel->shown()) << "resolving a step only restores the time scale";
}

TEST_F(TutorialTest, TheBossStepSlowsTheGameUntilTheFirstShotAndLaterOwlsShowNoStep) {
  SaveFlags(true, false);
  Load(1.0f);
  // Unlike the 1.0 given to Load, so the check after the shot shows that the scale at the owl's
  // arrival comes back, not the one the run began with.
  Time::SetScale(1.12f);  // the scale when the owl arrives
  TutorialController::ShowBossStep();
  EXPECT_TRUE(TutorialController::IsActive());
  EXPECT_TRUE(t.controller->owner().shown());
  EXPECT_EQ(t.controller->currentIndex, 5);
  EXPECT_FLOAT_EQ(Time::scale(), 0.01f);
  EXPECT_FALSE(TutorialController::UnPauseJump());

  int flushes = store.flushes;
  EXPECT_TRUE(TutorialController::UnPauseShot());
  EXPECT_FLOAT_EQ(Time::scale(), 1.12f);
  EXPECT_FALSE(TutorialController::IsActive());
  EXPECT_FALSE(t.controller->owner().shown());
  EXPECT_TRUE(TutorialData::IsCompleteBossTutorial());
  EXPECT_GT(store.flushes, flushes) << "the flag is on disk at once";

  Time::SetScale(1.0f);
  TutorialController::ShowBossStep();
  EXPECT_FALSE(TutorialController::IsActive());
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
}

TEST_F(TutorialTest, TheBossStepWithNoControllerInTheSceneDoesNothing) {
  SaveFlags(true, false);
  // Replaces the fixture's scene with a bare registry, which is why Load is not used.
  build1 = [] { CreateObject("Main")->Add<MainController>(); };
  app->LoadNow(1);
  Frames(1);
  TutorialController::ShowBossStep();
  EXPECT_FALSE(TutorialController::IsActive());
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
}

TEST_F(TutorialTest, ZonesShowTheirStepTheEndZoneCompletesAndAZoneAfterTheEndShowsNothing) {
  Load(1.0f);
  SceneObject* body = CreateObject("Body");
  body->SetTag("Player");
  TriggerBox* box = body->Add<TriggerBox>();
  SceneObject* other = CreateObject("Spike");
  other->SetTag("Enemy");
  TriggerBox* spike = other->Add<TriggerBox>();
  // Contacts are passed by hand below, so the zones need no place or size.
  auto zone = [](int index, bool end) {
    auto* z = CreateObject("Zone")->Add<TutorialStepTrigger>();
    z->indexStep = index;
    z->isTutorialEnd = end;
    return z;
  };
  TutorialStepTrigger* second = zone(1, false);
  // Has index 0 so that the last index check can tell that an end zone shows no step: currentIndex
  // stays at 1.
  TutorialStepTrigger* end = zone(0, true);
  TutorialStepTrigger* late = zone(2, false);
  // Step 0 has to be resolved first, so that the 0 after the second zone can only come from that
  // zone.
  ASSERT_TRUE(TutorialController::UnPauseRight());

  second->OnContactBegin(*spike);
  EXPECT_EQ(t.controller->currentIndex, 0) << "only the gelmo's body fires a zone";
  second->OnContactBegin(*box);
  EXPECT_EQ(t.controller->currentIndex, 1);
  EXPECT_EQ(Time::scale(), 0);
  ASSERT_TRUE(TutorialController::UnPauseJump());

  end->OnContactBegin(*box);
  EXPECT_FALSE(TutorialController::IsActive());
  EXPECT_TRUE(TutorialData::IsCompleteTutorial());
  EXPECT_FALSE(t.controller->owner().shown());
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  for (Move m : {Move::Jump, Move::Right, Move::Up, Move::Shot}) EXPECT_TRUE(Ask(m));

  late->OnContactBegin(*box);
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f) << "a step shown now could never be resolved";
  EXPECT_EQ(t.controller->currentIndex, 1);
  EXPECT_TRUE(Log::Contains("reached with no tutorial active"));
}

TEST_F(TutorialTest, AFreshSaveReadsBothFlagsFalseAndTheResetClearsBothWithTwoNotices) {
  SaveFlags(true, true);
  Load(1.0f);
  EXPECT_TRUE(TutorialData::IsCompleteTutorial());
  SceneObject* o = CreateObject("Reset");
  UiButton* button = o->Add<UiButton>();
  o->Add<RemoveTutorial>();
  Frames(1);
  int notices = 0;
  int id = TutorialData::ChangeData.Add([&notices] { ++notices; });
  button->Click();
  TutorialData::ChangeData.Remove(id);
  EXPECT_EQ(notices, 2);
  // The -1 default tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("completeTutorial", -1), 0);
  EXPECT_EQ(store.GetInt("completeBossTutorial", -1), 0);

  MemoryStore fresh;
  Store::Install(&fresh);
  EXPECT_FALSE(TutorialData::IsCompleteTutorial());
  EXPECT_FALSE(TutorialData::IsCompleteBossTutorial());
  // The fixture's store goes back before fresh goes out of scope, so no pointer to it is left
  // installed.
  Store::Install(&store);
}

TEST_F(TutorialTest, TheFingerSweepsOnRealTimeAndStaysPutWhenDisabled) {
  Load(0.0f);
  const double kPi = std::acos(-1.0);
  struct Case {
    double t;
    Vector2 at;
  };
  t.motion->position1 = {-100, 20};
  t.motion->position2 = {100, 60};
  // A full sweep there and back takes pi / 2: position1 at 0, halfway at pi / 8, position2 at pi /
  // 4, then position1 again.
  for (Case c :
       {Case{0, {-100, 20}}, Case{kPi / 8, {0, 40}}, Case{kPi / 4, {100, 60}}, Case{kPi / 2, {-100, 20}}}) {
    Vector2 p = t.motion->PositionAt(c.t);
    EXPECT_NEAR(p.x, c.at.x, 1e-3) << c.t;
    EXPECT_NEAR(p.y, c.at.y, 1e-3) << c.t;
  }
  Frames(5);  // frozen game, moving finger
  Vector3 moving = t.finger->transform().position;
  EXPECT_NE(moving, (Vector3{-100, 20, 0}));
  // Disabling stops the finger where it is; it does not jump back to position1.
  t.motion->IsEnable = false;
  Frames(5);
  EXPECT_EQ(t.finger->transform().position, moving);
}

TEST_F(TutorialTest, TheSpawnerRestsDuringTheTutorialAndResumesWithinASecondOfItsEnd) {
  RunScene run;
  build1 = [this, &run] {
    run = RunScene::Build(true);
    run.game->_objectsChances = {1, 1, 1, 1, 1, 1};
    // Shares the run's registry instead of adding a second MainController.
    t = TutorialScene::Build(run.main);
  };
  app->LoadNow(1);
  Frames(1);
  ASSERT_TRUE(TutorialController::IsActive());
  // Without this the game stays frozen, and six seconds with no enemy would prove nothing about
  // the tutorial holding the spawner back.
  ASSERT_TRUE(TutorialController::UnPauseRight());
  RunFor(6);
  EXPECT_EQ(CountNamed("Enemy"), 0);
  // The delays show that a spawn pass ran even if no enemy is there yet; the enemy itself gets a
  // second more.
  const std::map<int, int> resting = run.game->Delays();
  t.controller->TutorialEnd();
  RunFor(1.0);
  EXPECT_NE(run.game->Delays(), resting) << "no spawn pass ran within a second of the end";
  RunFor(1.0);
  EXPECT_GT(CountNamed("Enemy"), 0);
}

using TutorialDeathTest = TutorialTest;

// The suite name ends in DeathTest, which makes googletest run it first. EXPECT_DEATH runs its
// statement in a child process, so the scene here survives for the second check. With six steps, 5
// is shown, while 6 and -1 end the process.
TEST_F(TutorialDeathTest, OnlyAStepTheTutorialHasIsShown) {
  Load(0.75f);
  const int steps = int(t.controller->tutorialSteps.size());
  t.controller->ShowStep(steps - 1, 0);  // the last one is fine
  EXPECT_DEATH(t.controller->ShowStep(steps, 0), "tutorial step index out of range");
  EXPECT_DEATH(t.controller->ShowStep(-1, 0), "tutorial step index out of range");
}

}  // namespace
}  // namespace gelmo::testing
