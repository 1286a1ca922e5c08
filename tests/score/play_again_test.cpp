// PLAY AGAIN on the run-over popup and on the pause screen, in the shipped scenes: a new run
// starts at once, counted like a start from the menu, at the time scale the menu's way back
// would have left, with the bonuses' rules kept.
#include "score/play_again.hpp"

#include <gtest/gtest.h>

#include <string>

#include "scenes/scenes_fixture.hpp"
#include "score/pause_controller.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"

namespace gelmo::testing {
namespace {

struct AgainCase {
  const char* name;
  bool fromRunOver;  // else from the pause screen
  float timeScale;   // of the new run
  int moneyAfter;    // 50 saved, a run of 120 points
  int bestAfter;     // 100 saved
};

void PrintTo(const AgainCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayAgainTest : public SceneTest, public ::testing::WithParamInterface<AgainCase> {
 protected:
  void PlayARun(int countBefore) {
    store->SetInt("money", 50);
    store->SetInt("best", 100);
    store->SetInt("countStartGame", countBefore);
    StartRun();
    ASSERT_EQ(Scenes::currentIndex(), kRunScene);
    store->SetInt("bonus_2", 1);  // bought for this run
    FindNamed("ScoreUI")->Find<ScoreUI>()->score = 120;
    Time::SetScale(1.12f);
  }
};

TEST_P(PlayAgainTest, StartsANewRunCountedLikeAStartFromTheMenu) {
  const AgainCase& c = GetParam();
  PlayARun(98);  // PLAY makes it 99
  if (c.fromRunOver) EndTheRun();
  else Press("PauseButton");
  Frames(40);  // the panel slides in
  const int loads = Scenes::loadCount();
  Press(c.fromRunOver ? "PopupPlayAgainButton" : "PausePlayAgainButton");

  EXPECT_EQ(Scenes::loadCount(), loads + 1);
  EXPECT_EQ(Scenes::currentIndex(), kRunScene) << "straight into a run, no menu in between";
  EXPECT_EQ(FindNamed("ScoreUI")->Find<ScoreUI>()->score, 0) << "a fresh run";
  EXPECT_EQ(MainController::instance->pause, 1);
  EXPECT_FLOAT_EQ(Time::scale(), c.timeScale);
  EXPECT_EQ(store->GetInt("countStartGame", 0), 100);
  EXPECT_EQ(store->GetInt("skin_6", 0), 1) << "the 100th start unlocks its skin";
  EXPECT_EQ(store->GetInt("bonus_2", 0), 0) << "the power bonus belonged to the run that ended";
  EXPECT_EQ(MainController::instance->PlayerController()->attackPower, 1);
  EXPECT_EQ(store->GetInt("money", 0), c.moneyAfter);
  EXPECT_EQ(store->GetInt("best", 0), c.bestAfter);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayAgainTest,
                         ::testing::Values(AgainCase{"run_over_popup", true, 0.75f, 170, 120},
                                           AgainCase{"pause_screen", false, 1, 50, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ADoubleCoinsBonusServesOneRunWhetherTheNextComesFromTheMenuOrAgain) {
  store->SetInt("bonus_3", 1);
  StartRun();
  EXPECT_EQ(FindNamed("ScoreUI")->Find<ScoreUI>()->modifier, 2);
  Press("PauseButton");
  Frames(40);
  Press("PausePlayAgainButton");
  EXPECT_EQ(FindNamed("ScoreUI")->Find<ScoreUI>()->modifier, 1);
  EXPECT_EQ(store->GetInt("bonus_3", 0), 0);
}

}  // namespace
}  // namespace gelmo::testing
