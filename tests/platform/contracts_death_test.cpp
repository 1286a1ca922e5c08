// The engine's contracts stop a faulty caller on the spot, with a message that names the
// broken rule: each case breaks one and expects the process to die saying so.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo::testing {
namespace {

using EngineDeathTest = EngineTest;

class Counter : public Component {
 public:
  GELMO_COMPONENT(Counter)
  int n = 0;
};

// Calls `inside` from its first OnFrame, in the middle of the frame's hook pass.
class CallsInsideAFrame : public Component {
 public:
  GELMO_COMPONENT(CallsInsideAFrame)
  std::function<void()> inside;
  void OnFrame() override {
    if (inside) inside();
  }
};

TEST_F(EngineDeathTest, ADestroyedObjectIsNotUsedThroughItsHandle) {
  SceneObject* o = CreateObject("doomed");
  Ref<Counter> counter(o->Add<Counter>());
  Ref<SceneObject> object(o);
  Destroy(o);
  Frames(1);
  ASSERT_FALSE(counter.alive());
  EXPECT_EQ(counter.get(), nullptr) << "asking is fine";
  EXPECT_DEATH(counter->n = 1, "use of a destroyed scene object");
  EXPECT_DEATH((void)object->name(), "use of a destroyed scene object");
  EXPECT_DEATH((void)*object, "use of a destroyed scene object");
}

TEST_F(EngineDeathTest, OnlyARegisteredSceneIsLoaded) {
  EXPECT_DEATH(app->LoadNow(7), "no scene registered at this index");
  EXPECT_DEATH(app->LoadNow(-1), "no scene registered at this index");
  // Asked for from inside a frame, the load happens at the frame's end and fails there.
  build1 = [] { CreateObject("caller")->Add<CallsInsideAFrame>()->inside = [] { Scenes::Load(7); }; };
  app->LoadNow(1);
  EXPECT_DEATH(Frames(1), "no scene registered at this index");
}

TEST(EngineContractDeathTest, ScenesAreLoadedOnlyInARunningApp) {
  ASSERT_EQ(App::Current(), nullptr);
  EXPECT_DEATH(Scenes::Load(0), "no app to load a scene in");
  EXPECT_DEATH(World::Current(), "no world exists");
  EXPECT_DEATH(CreateObject("nowhere"), "no world exists");
}

TEST_F(EngineDeathTest, ThereIsOneAppAtATime) {
  HeadlessPlatform second;
  EXPECT_DEATH(App another(second.services()), "only one app at a time");
}

TEST_F(EngineDeathTest, TemplatesAreCopiedNeverParents) {
  SceneObject* tpl = CreateTemplate("Spike");
  EXPECT_DEATH(CreateObject("child", &tpl->transform()), "a live object cannot be a child of a template");
  EXPECT_DEATH(Spawn(nullptr), "Spawn of nothing");
}

TEST_F(EngineDeathTest, AFrameIsNotRunFromInsideAFrame) {
  CreateObject("caller")->Add<CallsInsideAFrame>()->inside = [this] { app->Frame(1.0 / 60.0); };
  EXPECT_DEATH(Frames(1), "a hook pass inside itself");
}

TEST(EngineContractDeathTest, ShapesAreMadeWithSidesThatCanExist) {
  struct Case {
    const char* name;
    BoxSettings box;
  };
  for (const Case& c :
       {Case{"negative width", {.size = {-1, 2}}}, Case{"negative height", {.size = {1, -0.5f}}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(TriggerBox{c.box}, "box size must not be negative");
  }
  EXPECT_DEATH(UiRect({.anchorMin = {0.6f, 0}, .anchorMax = {0.4f, 1}}),
               "anchorMin must not exceed anchorMax");
  EXPECT_DEATH(UiRect({.anchorMin = {0, 1}, .anchorMax = {1, 0}}), "anchorMin must not exceed anchorMax");
  // Empty boxes and zero spans are allowed: a point, a line, a stretched element.
  TriggerBox point({.size = {0, 0}});
  UiRect stretched({.anchorMin = {0, 0}, .anchorMax = {1, 1}});
  EXPECT_EQ(point.size.x, 0);
  EXPECT_EQ(stretched.anchorMax.x, 1);
}

}  // namespace
}  // namespace gelmo::testing
