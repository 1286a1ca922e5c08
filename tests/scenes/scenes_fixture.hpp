// The real game on the headless backend: content built once, the shipped scene data, both
// scenes registered, and a finger to press buttons by their object names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/scene_data.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo::testing {

inline const SceneData& ShippedData() {
  static SceneData data = [] {
    if (Sprites::Count() == 0) BuildContent();
    std::string error;
    auto d = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &error);
    if (!d) ADD_FAILURE() << error;
    return d ? *d : SceneData{};
  }();
  return data;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Random::Seed(99);
    Time::SetScale(1);
    const SceneData& data = ShippedData();
    // A player past the tutorial: the runs here play at full speed from the first frame. The
    // tutorial's own scenarios start from a fresh save.
    store->SetInt("completeTutorial", 1);
    store->SetInt("completeBossTutorial", 1);
    Start(store.get());
    (void)data;
  }
  void TearDown() override {
    app.reset();
    NoDeathMode::SetEnabled(false);
  }
  // A fresh app on `s` (a restart of the game), showing the menu.
  void Start(IStore* s) {
    app.reset();
    platform = std::make_unique<HeadlessPlatform>();
    app = std::make_unique<App>(platform->services(s));
    RegisterGameScenes(ShippedData());
    app->LoadNow(kMenuScene);
    Frames(2);
  }
  void Frames(int n) { RunFrames(*app, n, 1.0 / 60.0); }
  // Presses and releases the UI element named `name` like a finger would.
  void Press(const std::string& name) {
    SceneObject* o = World::Current().FindNamed(name);
    ASSERT_NE(o, nullptr) << name;
    ScreenRect r = o->Find<UiRect>()->ComputeScreenRect(Display::width(), Display::height());
    Vector2 p{r.x + r.w / 2, r.y + r.h / 2};
    platform->input.Down(p, 42);
    Frames(1);
    platform->input.Up(p, 42);
    Frames(2);
  }
  // From the main screen through the pre-game screen into a run, as a player starts one.
  void StartRun() {
    Press("PlayButton");
    Press("StartButton");
  }
  // The last hit of a run, taken at once: the run-over popup comes up.
  void EndTheRun() {
    PlayerController* p = MainController::instance->PlayerController();
    p->lastTimeHit = -100;
    p->SetAdditionPower(1);
    p->Death();
    ASSERT_EQ(MainController::instance->pause, 0) << "the run is over";
  }
  size_t CountNamed(const std::string& fragment) {
    size_t n = 0;
    World::Current().ForEachObject(
        [&](SceneObject& o) { n += o.name().find(fragment) != std::string::npos; });
    return n;
  }

  std::unique_ptr<MemoryStore> store = std::make_unique<MemoryStore>();
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<App> app;
};

}  // namespace gelmo::testing
