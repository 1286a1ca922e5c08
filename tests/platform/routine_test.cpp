/*
 * Drives coroutines through a component and checks when they advance, end, stop or fall away with
 * their owner. Calling a coroutine method only builds a Routine; StartRoutine runs it to its first
 * wait, and Frames then moves it on. The tests read the counters that the routine bodies leave in
 * the component, so a step taken too early, twice or not at all shows up as a wrong number. Later
 * tests cover waits on game and real time, delayed calls by name, and the return of coroutine
 * memory.
 */
#include "platform/routine.hpp"

#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace gelmo::testing {
namespace {

// A component whose routine counts its steps, one step per wait.
class Stepper : public Component {
 public:
  GELMO_COMPONENT(Stepper)
  Routine Steps(int total, Wait wait) {
    for (int i = 0; i < total; ++i) {
      ++steps;
      co_yield wait;
    }
    // Reached one resume after the last wait, so steps can equal total while ends is still 0.
    ++ends;
  }
  Routine Timed(Wait wait) {
    co_yield wait;
    // Read on the real clock even for game-time waits, so one expected value in real seconds
    // serves both kinds.
    firedAt = Time::realTime();
    fired = true;
  }
  void Tick() { ++ticks; }
  int steps = 0, ends = 0, ticks = 0;
  bool fired = false;
  float firedAt = -1;
  Routine held;
};

class RoutineRules : public EngineTest {
 protected:
  Stepper* NewStepper() { return CreateObject("stepper")->Add<Stepper>(); }
};

TEST_F(RoutineRules, StartingRunsAtOnceUpToTheFirstWait) {
  Stepper* s = NewStepper();
  Routine r = s->Steps(3, WaitEndOfFrame());
  EXPECT_EQ(s->steps, 0) << "building starts nothing";
  s->StartRoutine(r);
  EXPECT_EQ(s->steps, 1);
  Frames(1);
  EXPECT_EQ(s->steps, 2);
  Frames(5);
  EXPECT_EQ(s->steps, 3);
  // The third step comes on the second frame, and the frame after that leaves the loop and counts
  // the end.
  EXPECT_EQ(s->ends, 1);
  EXPECT_TRUE(r.done());
}

TEST_F(RoutineRules, AnEndedObjectDoesNothingWhenStarted) {
  Stepper* s = NewStepper();
  Routine r = s->Steps(1, WaitEndOfFrame());
  s->StartRoutine(r);
  Frames(2);
  ASSERT_EQ(s->ends, 1);
  s->StartRoutine(r);
  Frames(2);
  EXPECT_EQ(s->steps, 1);
  EXPECT_EQ(s->ends, 1);
}

TEST_F(RoutineRules, StartingARunningObjectDrivesItTwicePerFrame) {
  Stepper* s = NewStepper();
  Routine r = s->Steps(10, WaitEndOfFrame());
  s->StartRoutine(r);
  EXPECT_EQ(s->steps, 1);
  s->StartRoutine(r);  // no restart: a second driver takes a step at once
  EXPECT_EQ(s->steps, 2);
  Frames(1);
  EXPECT_EQ(s->steps, 4) << "one step per start in each frame";
  Frames(3);
  // Two starts give 2 steps, then four frames at 2 each add 8. Both drivers now sit at the last
  // wait, so the end has not run yet.
  EXPECT_EQ(s->steps, 10);
  EXPECT_EQ(s->ends, 0);
  Frames(2);
  EXPECT_EQ(s->steps, 10);
  EXPECT_EQ(s->ends, 1) << "the end runs once; the other driver finds the object ended";
}

TEST_F(RoutineRules, AStoppedObjectRunsNoneOfItsRemainingSteps) {
  Stepper* s = NewStepper();
  Routine r = s->Steps(10, WaitEndOfFrame());
  s->StartRoutine(r);
  s->StartRoutine(r);
  Frames(1);
  r.Stop();
  Frames(3);
  // Two steps from the two starts and two from the single frame; Stop cuts off both drivers at
  // once.
  EXPECT_EQ(s->steps, 4);
  EXPECT_EQ(s->ends, 0);
  s->StartRoutine(r);
  Frames(1);
  EXPECT_EQ(s->steps, 4) << "a stopped object is not started again";
}

TEST_F(RoutineRules, ReplacingTheHeldObjectLeavesTheRunningOneGoing) {
  Stepper* s = NewStepper();
  s->held = s->Steps(3, WaitEndOfFrame());
  s->StartRoutine(s->held);
  s->held = s->Steps(3, WaitEndOfFrame());  // like a move putting a fresh object in its field
  Frames(3);
  // The field no longer refers to the first routine, so reaching 3 shows that a running routine
  // does not depend on the handle that started it.
  EXPECT_EQ(s->steps, 3);
  EXPECT_EQ(s->ends, 1);
  s->StartRoutine(s->held);
  EXPECT_EQ(s->steps, 4);
}

TEST_F(RoutineRules, RoutinesStopWhenTheirObjectIsDestroyedOrHidden) {
  Stepper* a = NewStepper();
  Stepper* b = NewStepper();
  Ref<Stepper> aRef(a);
  Routine ra = a->Steps(100, WaitEndOfFrame());
  Routine rb = b->Steps(100, WaitEndOfFrame());
  a->StartRoutine(ra);
  b->StartRoutine(rb);
  Destroy(&a->owner());
  b->owner().SetShown(false);
  Frames(3);
  EXPECT_FALSE(aRef.alive());
  EXPECT_EQ(World::Current().scheduler().DriverCount(), 0u) << "neither routine is driven any more";
  EXPECT_EQ(b->steps, 1);
  b->owner().SetShown(true);
  Frames(3);
  EXPECT_EQ(b->steps, 1) << "showing the object again does not resume its routines";
}

TEST_F(RoutineRules, AHiddenObjectCannotStartARoutine) {
  Stepper* s = NewStepper();
  s->owner().SetShown(false);
  s->StartRoutine(s->Steps(3, WaitEndOfFrame()));
  // Not even the step that normally runs inside StartRoutine is taken.
  EXPECT_EQ(s->steps, 0);
}

struct WaitCase {
  const char* name;
  float timeScale;
  Wait wait;
  double expectedRealSeconds;  // < 0: never fires within the test
};

class Waits : public RoutineRules, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, ResumeOnTheirOwnClock) {
  const WaitCase& c = GetParam();
  Time::SetScale(c.timeScale);
  Stepper* s = NewStepper();
  float start = Time::realTime();
  s->StartRoutine(s->Timed(c.wait));
  Frames(600, 0.01);  // six seconds of real time
  if (c.expectedRealSeconds < 0) {
    EXPECT_FALSE(s->fired);
  } else {
    ASSERT_TRUE(s->fired);
    // A wait can only be noticed on a frame, so it may be off by one 0.01 second frame, plus a
    // little for float rounding.
    EXPECT_NEAR(s->firedAt - start, c.expectedRealSeconds, 0.0101);
  }
}

// Game waits stretch with the scale: 2 / 1.25 = 1.6 real seconds, while at 0.01 the six seconds
// run give only 0.06 of game time, far short of 2. Real waits take 2 seconds at every scale, even
// 0.
INSTANTIATE_TEST_SUITE_P(ClocksAndScales, Waits,
                         ::testing::Values(WaitCase{"game_1", 1.0f, WaitSeconds(2), 2.0},
                                           WaitCase{"game_125", 1.25f, WaitSeconds(2), 1.6},
                                           WaitCase{"game_001", 0.01f, WaitSeconds(2), -1},
                                           WaitCase{"game_0", 0.0f, WaitSeconds(0.5f), -1},
                                           WaitCase{"real_1", 1.0f, WaitRealSeconds(2), 2.0},
                                           WaitCase{"real_125", 1.25f, WaitRealSeconds(2), 2.0},
                                           WaitCase{"real_001", 0.01f, WaitRealSeconds(2), 2.0},
                                           WaitCase{"real_0", 0.0f, WaitRealSeconds(2), 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineRules, DelayedCallsCountGameTimeAndStopAtTimeScaleZero) {
  Stepper* s = NewStepper();
  s->CallLater("Tick", &Stepper::Tick, 1.0f);
  s->CallRepeating("Tick2", &Stepper::Tick, 0.5f, 0.5f);
  // Set after both calls are scheduled, so their whole delays must still be left when the scale
  // returns to 1.
  Time::SetScale(0);
  Frames(120);
  EXPECT_EQ(s->ticks, 0);
  Time::SetScale(1);
  Frames(61);  // a little over one second of game time
  // One from the single call at 1.0, and two from the repeating one at 0.5 and 1.0; its next, at
  // 1.5, is not reached.
  EXPECT_EQ(s->ticks, 1 + 2);
  EXPECT_TRUE(s->IsCallPending("Tick2"));
  EXPECT_FALSE(s->IsCallPending("Tick"));
  s->CancelCall("Tick2");
  Frames(120);
  EXPECT_EQ(s->ticks, 3);
}

TEST_F(RoutineRules, FramesComeFromThePoolAndAreReturned) {
  size_t before = RoutinePool::LiveBlocks();
  {
    Stepper* s = NewStepper();
    for (int i = 0; i < 50; ++i) s->StartRoutine(s->Steps(2, WaitEndOfFrame()));
    Routine unstarted = s->Steps(1, WaitEndOfFrame());
    // The 50 started routines keep their blocks though their temporary handles are gone, and the
    // unstarted one holds a block too.
    EXPECT_EQ(RoutinePool::LiveBlocks(), before + 51);
    Frames(3);
  }
  // The started routines ended within the three frames; the unstarted one gives its block back
  // when its handle leaves the scope.
  EXPECT_EQ(RoutinePool::LiveBlocks(), before);
}

}  // namespace
}  // namespace gelmo::testing
