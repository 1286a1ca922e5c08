#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/animator.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/routine.hpp"

namespace gelmo::testing {
namespace {

Journal* g_journal = nullptr;

class Hooks : public Component {
 public:
  GELMO_COMPONENT(Hooks)
  void Awake() override { g_journal->Add("Awake"); }
  void Start() override {
    g_journal->Add("Start");
    StartCoroutine(Routine_());
  }
  void FixedUpdate() override { g_journal->Add("FixedUpdate"); }
  void Update() override { g_journal->Add("Update"); }
  void LateUpdate() override { g_journal->Add("LateUpdate"); }
  void OnTriggerEnter2D(BoxCollider2D&) override { g_journal->Add("Enter"); }
  void OnDestroy() override { g_journal->Add("OnDestroy"); }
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
  Debug::SetEcho(false);
  HeadlessPlatform platform;
  Probe probe;
  Services s = platform.services();
  s.renderer = &probe;
  App app(s);
  SceneManager::Register(0, [] {
    SceneObject* a = CreateObject("a");
    a->AddComponent<BoxCollider2D>();
    a->AddComponent<Hooks>();
    SceneObject* b = CreateObject("b");
    b->AddComponent<BoxCollider2D>();
  });
  app.LoadSceneNow(0);
  EXPECT_EQ(journal.lines, std::vector<std::string>{"Awake"});
  journal.lines.clear();
  // 0.02 s of real time at time scale 1: exactly one physics step. The routine started in
  // Start waits zero seconds, so it resumes after this very frame's updates.
  app.Frame(0.02);
  std::vector<std::string> expected = {"Start",  "FixedUpdate", "Enter",     "Update",
                                       "Timed", "LateUpdate",  "Render", "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
  journal.lines.clear();
  app.Frame(0.02);
  expected = {"FixedUpdate", "Update", "Timed", "LateUpdate", "Render", "EndOfFrame"};
  EXPECT_EQ(journal.lines, expected);
  journal.lines.clear();
  Destroy(FindWithTag("Untagged"));  // "a", the first object
  app.Frame(0.02);
  EXPECT_EQ(journal.lines.back(), "OnDestroy");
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
  void FixedUpdate() override { ++steps; }
  void Update() override { ++updates; }
  int steps = 0, updates = 0;
};

class PhysicsSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, FollowGameTimeInStepsOfTwoHundredths) {
  const StepCase& c = GetParam();
  Counter* counter = CreateObject("c")->AddComponent<Counter>();
  Time::SetTimeScale(c.timeScale);
  Frames(c.frames, c.frameSeconds);
  EXPECT_EQ(counter->steps, c.expectedSteps);
  EXPECT_EQ(counter->updates, c.frames);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PhysicsSteps,
                         ::testing::Values(StepCase{1.0f, 1.0 / 60, 60, 50}, StepCase{0.0f, 1.0 / 60, 60, 0},
                                           StepCase{0.5f, 1.0 / 60, 60, 25}, StepCase{1.25f, 1.0 / 60, 60, 62},
                                           StepCase{0.01f, 1.0 / 60, 600, 5}, StepCase{1.0f, 0.05, 10, 25},
                                           // A ten-second stall advances at most a third of a second.
                                           StepCase{1.0f, 10.0, 1, 16}));

TEST_F(EngineTest, TimeServiceSeparatesGameTimeFromRealTime) {
  Time::SetTimeScale(0.5f);
  Frames(10, 0.1);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-5);
  EXPECT_NEAR(Time::time(), 0.5, 1e-5);
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
}

class Spawner : public Component {
 public:
  GELMO_COMPONENT(Spawner)
  void Update() override {
    if (!spawned) {
      spawned = true;
      child = CreateObject("late")->AddComponent<Counter>();
    }
  }
  bool spawned = false;
  Counter* child = nullptr;
};

TEST_F(EngineTest, AComponentCreatedDuringUpdateStartsBeforeItsFirstStepNextFrame) {
  auto* s = CreateObject("s")->AddComponent<Spawner>();
  Frames(1, 0.02);
  ASSERT_NE(s->child, nullptr);
  EXPECT_EQ(s->child->updates, 0);
  EXPECT_EQ(s->child->steps, 0);
  Frames(1, 0.02);
  EXPECT_EQ(s->child->steps, 1);
  EXPECT_EQ(s->child->updates, 1);
}

}  // namespace
}  // namespace gelmo::testing
