/*
 * Steps small hand-built scenes through simulated time and compares where walls, background layers
 * and tagged bodies end up, or whether they still exist, with values worked out beforehand. Each
 * scene is given to build1 as a builder before app->LoadNow(1), and the pointers into it are
 * filled only by that load. A test then sets the pause factor or the time scale where it needs to,
 * runs some seconds or frames, and reads positions and counters. Objects that may be removed on
 * the way are held through Ref, so alive() can still be asked after they are gone.
 */
#include <gtest/gtest.h>

#include "platform/physics.hpp"
#include "run/clear_controller.hpp"
#include "run/first_layer.hpp"
#include "run/run_fixture.hpp"
#include "run/second_layer.hpp"

namespace gelmo::testing {
namespace {

class WallTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] { s = RunScene::Build(false, 100); };
    app->LoadNow(1);
    s.main->pause = 0;  // the camera holds at 100
  }
  SceneObject* PlaceWall(const std::string& name, float height) {
    SceneObject* w = CreateObject(name, &s.world->transform());
    w->transform().position = {0, height, -1};
    w->Add<Wall>();
    return w;
  }
  RunScene s;
};

// The limit is strict: with the camera at 100, a wall at 59.9 is 40.1 below and goes, while one at
// 60.0 is exactly 40 below and stays.
TEST_F(WallTest, AWallFortyBelowTheCameraGoesAndOnlyALeftOneLaysTheNextPair) {
  struct Case {
    const char* name;
    float height;
    bool removed;
    int pairsLaid;
  } cases[] = {{"WallLeft", 59.9f, true, 1},
               {"WallRight", 59.9f, true, 0},
               {"WallLeft", 60.0f, false, 0},
               {"WallRight", 60.0f, false, 0}};
  for (const Case& c : cases) {
    Ref<SceneObject> wall = PlaceWall(c.name, c.height);
    const uint32_t slot = s.game->WallCount();
    // The first check comes a second after the wall is placed, so 0.9 s is still short of it and
    // 1.1 s is past it.
    RunFor(0.9);
    EXPECT_TRUE(wall.alive()) << "checked once a second";
    RunFor(0.2);
    EXPECT_EQ(wall.alive(), !c.removed) << c.name << " at " << c.height;
    // The counter runs on from case to case, so it is compared with its value before the wait. A
    // pair takes three slots.
    EXPECT_EQ(s.game->WallCount(), slot + 3u * uint32_t(c.pairsLaid)) << c.name << " at " << c.height;
    EXPECT_EQ(CountNamed("LeftWall0_"), c.pairsLaid);
    EXPECT_EQ(CountNamed("RightWall0_"), c.pairsLaid);
    if (wall.alive()) Destroy(wall.get());
    // A pair left standing would be counted again by the next case.
    for (SceneObject* o : Named("Wall0_")) Destroy(o);
    Frames(1);
  }
}

TEST_F(WallTest, WallsAreCheckedOnGameTime) {
  Ref<SceneObject> wall = PlaceWall("WallRight", 0);
  Time::SetScale(0);
  RunFor(3);
  EXPECT_TRUE(wall.alive());
  Time::SetScale(1);
  RunFor(1.1);
  EXPECT_FALSE(wall.alive());
}

TEST_F(WallTest, TheShaftKeepsGrowingAheadOfTheRisingCamera) {
  s.main->pause = 1;
  s.cameraObject->transform().position.y = 0;
  s.shake->SetEnabled(true);
  s.game->SetEnabled(true);  // the run start lays the first pair
  Frames(1);
  s.shake->OnStart();  // take the moved camera as the start
  RunFor(60);
  // After a minute the camera is near 300: every pair more than 40 below it is gone, one pair
  // was laid for each left wall removed, and the newest pair (three slots high) reaches past
  // the camera.
  const float camera = s.cameraObject->transform().WorldPosition().y;
  EXPECT_NEAR(camera, 300, 1);
  float highest = 0;
  for (SceneObject* w : Named("Wall0_")) {
    // The camera rises 5 units between two checks, so with it at 300 a wall as low as 255 may
    // still be waiting for its removal.
    EXPECT_GE(w->transform().WorldPosition().y, camera - 40 - 5 - 0.01f) << "at most a second late";
    highest = std::max(highest, w->transform().WorldPosition().y);
  }
  EXPECT_GT(highest + 3 * 10.24f, camera);
  // Adding 0.5 rounds to the nearest slot before the cast cuts the fraction: a highest wall at
  // 276.48 is slot 27, which makes the count 30.
  EXPECT_EQ(s.game->WallCount(), uint32_t(highest / 10.24f + 0.5f) + 3);
  EXPECT_EQ(CountNamed("LeftWall0_"), CountNamed("RightWall0_"));
}

class LayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] {
      main = CreateObject("Main")->Add<MainController>();
      SceneObject* parent = CreateObject("Layers");
      first = CreateObject("First", &parent->transform());
      first->Add<FirstLayer>();
      second = CreateObject("Second", &parent->transform());
      second->Add<SecondLayer>();
    };
    app->LoadNow(1);
  }
  MainController* main = nullptr;
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
};

TEST_F(LayerTest, LayersDriftAtTheirRatesScaledByTimeAndStoppedByThePause) {
  struct Case {
    float pause, timeScale;
  } cases[] = {{1, 1}, {0, 1}, {1, 1.25f}, {1, 0}, {0.5f, 1}};
  for (const Case& c : cases) {
    first->transform().position = {0, 0, 0};
    second->transform().position = {0, 0, 0};
    main->pause = c.pause;
    Time::SetScale(c.timeScale);
    RunFor(2, 1.0 / 50.0);
    // The pause is a factor, not a switch: 0.5 at scale 1 leaves 1 game second, so the layers move
    // -0.8 and -0.25. Scale 1.25 gives 2.5 game seconds, so -2 and -0.625.
    const float gameSeconds = 2 * c.timeScale * c.pause;
    // The tolerance is one 0.02 s step of drift and a little for rounding.
    EXPECT_NEAR(first->transform().position.y, -0.8f * gameSeconds, 0.8f * 0.021f)
        << "pause " << c.pause << " scale " << c.timeScale;
    EXPECT_NEAR(second->transform().position.y, -0.25f * gameSeconds, 0.25f * 0.021f)
        << "pause " << c.pause << " scale " << c.timeScale;
    EXPECT_EQ(first->transform().position.x, 0);
  }
}

TEST_F(GameTest, TheCleanUpAreaRemovesOnlyEnemies) {
  SceneObject *enemy = nullptr, *player = nullptr, *power = nullptr;
  build1 = [&] {
    SceneObject* area = CreateObject("Clear");
    area->Add<TriggerBox>(BoxSettings{{10, 1}, {0, 0}});
    area->Add<ClearController>();
    auto body = [](const char* name, const char* tag) {
      SceneObject* o = CreateObject(name);
      o->SetTag(tag);
      // Five units above the area, so the first three frames show that an enemy out of its reach
      // is kept.
      o->transform().position = {0, 5, 0};
      o->Add<TriggerBox>();
      return o;
    };
    enemy = body("Spike", "Enemy");
    player = body("Gelmo", "Player");
    power = body("Power", "");
  };
  app->LoadNow(1);
  // Taken after the load has filled the raw pointers and before the enemy goes, as its raw pointer
  // must not be followed afterwards.
  Ref<SceneObject> e = enemy, p = player, w = power;
  Frames(3);
  EXPECT_TRUE(e.alive());
  for (SceneObject* o : {enemy, player, power}) o->transform().position = {0, 0, 0};
  Frames(3);
  EXPECT_FALSE(e.alive());
  EXPECT_TRUE(p.alive());
  EXPECT_TRUE(w.alive());
}

}  // namespace
}  // namespace gelmo::testing
