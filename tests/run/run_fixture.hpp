// A headless app with a fresh in-memory store per test, and a builder for a small run scene:
// the main camera carrying the world controller and the shake, the registry, a world node, a
// background, wall templates per setting and seventeen enemy templates (the bosses named and
// tagged as the game expects).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_squirrel.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "run/game_controller.hpp"
#include "run/shake_controller.hpp"
#include "run/wall.hpp"
#include "stage/dynamic_object.hpp"
#include "stage/main_controller.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo::testing {

// Counts flushes and remembers the keys written since the last one.
class CountingStore final : public IStore {
 public:
  bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
    return _inner.GetInt(key, fallback);
  }
  float GetFloat(std::string_view key, float fallback = 0.0f) const override {
    return _inner.GetFloat(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override {
    _inner.SetInt(key, value);
    unflushed.emplace_back(key);
  }
  void SetFloat(std::string_view key, float value) override {
    _inner.SetFloat(key, value);
    unflushed.emplace_back(key);
  }
  bool Flush() override {
    ++flushes;
    unflushed.clear();
    return true;
  }
  bool CommitPending() override { return true; }

  int flushes = 0;
  std::vector<std::string> unflushed;

 private:
  MemoryStore _inner;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Random::Seed(12345);
    TutorialController::isActive = false;
    app = std::make_unique<App>(platform.services(&store));
    Scenes::Register(0, [this] {
      if (build0) build0();
    });
    Scenes::Register(1, [this] {
      if (build1) build1();
    });
  }
  void TearDown() override {
    app.reset();
    TutorialController::isActive = false;
  }
  void Frames(int n, double dt = 1.0 / 60.0) { RunFrames(*app, n, dt); }
  // Runs frames of `dt` until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = 1.0 / 64.0) {
    for (double t = 0; t < seconds - 1e-9; t += dt) app->Frame(dt);
  }

  HeadlessPlatform platform;
  CountingStore store;
  std::unique_ptr<App> app;
  std::function<void()> build0, build1;
};

// Enemy template names: the bosses carry the names the game tests by containment.
inline std::string EnemyName(int type) {
  switch (type) {
    case GameController::kOwlType: return "Owl";
    case GameController::kSquirrelType: return "Squirrel";
    case GameController::kPigeonType: return "Pigeon";
    default: return "Enemy" + std::to_string(type) + "_";
  }
}

inline int CountNamed(const std::string& fragment) {
  int n = 0;
  World::Current().ForEachObject([&](SceneObject& o) {
    if (!o.isTemplate() && o.name().find(fragment) != std::string::npos) ++n;
  });
  return n;
}

inline std::vector<SceneObject*> Named(const std::string& fragment) {
  std::vector<SceneObject*> out;
  World::Current().ForEachObject([&](SceneObject& o) {
    if (!o.isTemplate() && o.name().find(fragment) != std::string::npos) out.push_back(&o);
  });
  return out;
}

struct RunScene {
  SceneObject* cameraObject = nullptr;
  GameController* game = nullptr;
  ShakeController* shake = nullptr;
  MainController* main = nullptr;
  SceneObject* world = nullptr;
  SpriteView* background = nullptr;
  std::vector<SceneObject*> enemies;  // by enemy type
  static constexpr SpriteId kBackgrounds[3] = {101, 102, 103};
  static constexpr float kOffsetX = 1.5f;
  static constexpr float kOffsetY = 6.0f;

  // `startGame` false leaves the world controller disabled, so its run start (walls, spawner,
  // timer) does not run and a test can drive single operations.
  static RunScene Build(bool startGame = true, float cameraHeight = 0) {
    RunScene s;
    for (int type = 0; type < GameController::kEnemyTypeCount; ++type) {
      SceneObject* t = CreateTemplate(EnemyName(type));
      if (type == GameController::kOwlType || type == GameController::kPigeonType ||
          type == GameController::kSquirrelType) {
        t->SetTag("Boss");
      } else {
        t->SetTag("Enemy");
      }
      DynamicObject* d =
          type == GameController::kSquirrelType ? t->Add<BossSquirrel>() : t->Add<DynamicObject>();
      d->SetOffsetX(kOffsetX);
      d->SetOffsetY(kOffsetY);
      t->transform().scale = {2, 3, 1};
      s.enemies.push_back(t);
    }
    std::vector<SceneObject*> left, right;
    for (int setting = 0; setting < 3; ++setting) {
      SceneObject* l = CreateTemplate("LeftWall" + std::to_string(setting) + "_");
      l->Add<Wall>();
      SceneObject* r = CreateTemplate("RightWall" + std::to_string(setting) + "_");
      r->Add<Wall>();
      left.push_back(l);
      right.push_back(r);
    }

    SceneObject* bg = CreateObject("Background");
    bg->SetTag("Background");
    s.background = bg->Add<SpriteView>();
    s.world = CreateObject("World");

    SceneObject* registry = CreateObject("Main");
    s.main = registry->Add<MainController>();

    s.cameraObject = CreateObject("Main Camera");
    s.cameraObject->transform().position = {0, cameraHeight, -10};
    s.cameraObject->Add<Camera>();
    s.game = s.cameraObject->Add<GameController>();
    s.game->SetEnabled(startGame);
    s.game->_objects = s.enemies;
    s.game->_objectsDelays = {1, 1, 1, 1, 1, 1};
    s.game->_objectsChances = {0, 0, 0, 0, 0, 0};
    s.game->_backgrounds = {kBackgrounds[0], kBackgrounds[1], kBackgrounds[2]};
    s.game->_world = s.world;
    s.game->_leftWalls = left;
    s.game->_rightWalls = right;
    s.shake = s.cameraObject->Add<ShakeController>();
    s.shake->_camTransform = &s.cameraObject->transform();
    s.main->SetGameController(s.game);
    s.main->SetShakeController(s.shake);
    return s;
  }
};

}  // namespace gelmo::testing
