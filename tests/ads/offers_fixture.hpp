// The real menu and run on the headless backend with a scripted network: the offers are the
// scenes' own buttons, pressed like a finger would, and the videos are fired by the test.
#pragma once

#include <string>

#include "ads/scripted_ad_network.hpp"
#include "ads/show_reward_video.hpp"
#include "platform/store/memory_store.hpp"
#include "run/run_fixture.hpp"  // CountingStore
#include "scenes/scenes_fixture.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"

namespace gelmo::testing {

class OffersTest : public SceneTest {
 protected:
  void SetUp() override {
    ShowRewardVideo::ClearGrantedRewards();
    SceneTest::SetUp();
    Start(&counting);
  }
  PlayerController* Player() {
    MainController* main = MainController::instance.get();
    return main ? main->PlayerController() : nullptr;
  }
  float PauseFactor() { return MainController::instance->pause; }
  // Starts a run and ends it with `score` points on the board.
  void RunOver(int score) {
    Press("PlayButton");  // the pre-game screen
    Press("StartButton");
    Frames(30);
    ASSERT_NE(Player(), nullptr);
    World::Current().FindNamed("ScoreUI")->Find<ScoreUI>()->score = score;
    EndRun();
  }
  void EndRun() {
    PlayerController* p = Player();
    p->SetAdditionPower(1);
    p->lastTimeHit = -100;
    p->_isGod = false;
    p->Death();
    Frames(40);  // the popup slides in
    ASSERT_EQ(PauseFactor(), 0) << "the run is over";
  }
  void OpenShop() { Press("ShopButton"); }
  SceneObject* Named(const std::string& name) { return World::Current().FindNamed(name); }
  IRewardedVideoListener* OfferOn(const std::string& name) { return Named(name)->Find<ShowRewardVideo>(); }

  ScriptedAdNetwork network;
  CountingStore counting;
};

}  // namespace gelmo::testing
