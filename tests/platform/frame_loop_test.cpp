#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/animator.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/routine.hpp"

namespace gelmo::testing {
namespace {

// Must point at a live journal before a Hooks or Probe method runs, since they use it unchecked.
Journal* g_journal = nullptr;

class Hooks : public Component {
 public:
  GELMO_COMPONENT(Hooks)
  void OnCreate() override { g_journal->Add("OnCreate"); }
  void OnStart() override {
    g_journal->Add("OnStart");
    StartRoutine(Routine_());
  }
  void OnStep() override { g_journal->Add("OnStep"); }
  void OnFrame() override { g_journal->Add("OnFrame"); }
  void OnAfterFrame() override { g_journal->Add("OnAfterFrame"); }
  void OnContactBegin(TriggerBox&) override { g_journal->Add("OnContactBegin"); }
  void OnDestroyed() override { g_journal->Add("OnDestroyed"); }
  // Each co_yield suspends the endless loop, so one round spans a frame: it logs "Timed", then
  // "EndOfFrame", and waits again for the next frame.
  Routine Routine_() {
    for (;;) {
      co_yield WaitSeconds(0);
      g_journal->Add("Timed");
      co_yield WaitEndOfFrame();
      g_journal->Add("EndOfFrame");
    }
  }
};

class Probe : public IRenderer {
 public:
  bool WantsFrame() const override { return true; }
  void Render(const RenderFrame&) override { g_journal->Add("Render"); }
};

TEST(FrameLoop, RunsThePhasesInTheDocumentedOrder) {
  Journal journal;
  g_journal = &journal;
  Log::SetEcho(false);
  HeadlessPlatform platform;
  // Declared before the app so that it outlives it; the services handed to the app point to it.
  Probe probe;
  Services s = platform.services();
  s.renderer = &probe;
  App app(s);
  Scenes::Register(0, [] {
    SceneObject* a = CreateObject("a");
    a->Add<TriggerBox>();
    a->Add<Hooks>();
    SceneObject* b = CreateObject("b");
    b->Add<TriggerBox>();
  });
  app.LoadNow(0);
  // OnCreate has already run while the scene was being built, whereas OnStart waits for the first
  // frame.
  EXPECT_EQ(journal.lines, std::vector<std::string>{"OnCreate"});
  journal.lines.clear();
  // 0.02 s of real time at time scale 1: exactly one physics step. The routine started in
  // OnStart waits zero seconds, so it resumes after this very frame's updates.
  app.Frame(0.02);
  std::vector<std::string> expected = {"OnStart", "OnStep",       "OnContactBegin", "OnFrame",
                                       "Timed",   "OnAfterFrame", "Render",         "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
  journal.lines.clear();
  app.Frame(0.02);
  // OnStart and OnContactBegin are gone: the component has started, and the boxes, which have not
  // moved, are still in the same contact.
  expected = {"OnStep", "OnFrame", "Timed", "OnAfterFrame", "Render", "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
  journal.lines.clear();
  Destroy(FindTagged(""));  // "a", the first object
  app.Frame(0.02);
  EXPECT_EQ(journal.lines.back(), "OnDestroyed");
  g_journal = nullptr;
}

struct StepCase {
  float timeScale;
  double frameSeconds;
  int frames;
  int expectedSteps;
};

class Counter : public Component {
 public:
  GELMO_COMPONENT(Counter)
  void OnStep() override { ++steps; }
  void OnFrame() override { ++updates; }
  int steps = 0, updates = 0;
};

// Each case gets a fresh app from the fixture, with an empty scene 0 loaded.
class PhysicsSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, FollowGameTimeInStepsOfTwoHundredths) {
  const StepCase& c = GetParam();
  Counter* counter = CreateObject("c")->Add<Counter>();
  Time::SetScale(c.timeScale);
  Frames(c.frames, c.frameSeconds);
  EXPECT_EQ(counter->steps, c.expectedSteps);
  // OnFrame runs once a frame whatever the scale, even at 0, where no step happens.
  EXPECT_EQ(counter->updates, c.frames);
}

// Steps are whole multiples of 0.02 s of scaled time: 60 frames of 1/60 s at 1.25 give 1.25 s, or
// 62.5 steps, so 62 run.
INSTANTIATE_TEST_SUITE_P(TimeScales, PhysicsSteps,
                         ::testing::Values(StepCase{1.0f, 1.0 / 60, 60, 50}, StepCase{0.0f, 1.0 / 60, 60, 0},
                                           StepCase{0.5f, 1.0 / 60, 60, 25},
                                           StepCase{1.25f, 1.0 / 60, 60, 62},
                                           StepCase{0.01f, 1.0 / 60, 600, 5}, StepCase{1.0f, 0.05, 10, 25},
                                           // A ten-second stall advances at most a third of a second.
                                           StepCase{1.0f, 10.0, 1, 16}));

TEST_F(EngineTest, TimeServiceSeparatesGameTimeFromRealTime) {
  Time::SetScale(0.5f);
  Frames(10, 0.1);
  EXPECT_NEAR(Time::realTime(), 1.0, 1e-5);
  EXPECT_NEAR(Time::gameTime(), 0.5, 1e-5);
  EXPECT_NEAR(Time::frameTime(), 0.05, 1e-6);
  EXPECT_NEAR(Time::realFrameTime(), 0.1, 1e-6);
  // A negative scale is clamped to zero, so game time cannot run backwards.
  Time::SetScale(-3);
  EXPECT_EQ(Time::scale(), 0);
}

class Spawner : public Component {
 public:
  GELMO_COMPONENT(Spawner)
  void OnFrame() override {
    if (!spawned) {
      spawned = true;
      child = CreateObject("late")->Add<Counter>();
    }
  }
  bool spawned = false;
  Counter* child = nullptr;
};

TEST_F(EngineTest, AComponentCreatedDuringUpdateStartsBeforeItsFirstStepNextFrame) {
  auto* s = CreateObject("s")->Add<Spawner>();
  Frames(1, 0.02);
  ASSERT_NE(s->child, nullptr);
  // The child was made inside the OnFrame pass, after this frame's step, and the running pass does
  // not pick it up.
  EXPECT_EQ(s->child->updates, 0);
  EXPECT_EQ(s->child->steps, 0);
  Frames(1, 0.02);
  EXPECT_EQ(s->child->steps, 1);
  EXPECT_EQ(s->child->updates, 1);
}

}  // namespace
}  // namespace gelmo::testing
