/*
 * Drives the score counter in a loaded run scene: a case writes the score directly, steps frames
 * and looks at the live boss, at needScore and at the label. A boss comes when the score is above
 * needScore and no boss lives, and its coming moves needScore one step on. Saved keys are written
 * before LoadRun, so that they are in place when the run starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/save_keys.hpp"
#include "score/score_fixture.hpp"

namespace gelmo::testing {
namespace {

// Gives an empty string when no boss lives, so a search for a boss's name fails as an expectation
// instead of reading a null object.
std::string LiveBossName() {
  SceneObject* boss = FindTagged("Boss");
  return boss ? boss->name() : "";
}

TEST_F(ScoreTest, ExactlyFiveHundredBringsNoBossAndFiveHundredOneBringsTheOwl) {
  ScoreScene s = LoadRun();
  EXPECT_EQ(s.score->needScore, 500);

  s.score->score = 500;
  Frames(3);
  EXPECT_FALSE(s.run.game->IsBossAlive());
  EXPECT_EQ(s.score->needScore, 500);

  s.score->score = 501;
  Frames(1);
  EXPECT_EQ(World::Current().CountTagged("Boss"), 1);
  EXPECT_NE(LiveBossName().find("Owl"), std::string::npos);
  EXPECT_EQ(s.score->needScore, 1250);
  // Past the threshold only once: no second boss while the first lives, nor after more frames.
  Frames(5);
  EXPECT_EQ(World::Current().CountTagged("Boss"), 1);
  EXPECT_EQ(s.score->needScore, 1250);
}

TEST_F(ScoreTest, AScorePastSeveralThresholdsBringsOneBossPerThresholdEachAfterTheLastIsGone) {
  ScoreScene s = LoadRun();
  s.score->score = 501;
  Frames(1);
  ASSERT_NE(LiveBossName().find("Owl"), std::string::npos);

  // 1300 while the owl lives: the counter waits.
  s.score->score = 1300;
  Frames(4);
  EXPECT_EQ(World::Current().CountTagged("Boss"), 1);
  EXPECT_NE(LiveBossName().find("Owl"), std::string::npos);
  EXPECT_EQ(s.score->needScore, 1250);

  // Then far past every threshold up to 7000: each kill brings the next boss in the very next
  // frame, in the default order, and moves the threshold by one step.
  s.score->score = 7000;
  // needScore is the threshold left after that boss has come: the first squirrel answers 1250 and
  // leaves 2500, and the last pigeon answers 6250 and leaves 7500.
  struct Step {
    const char* boss;
    int needScore;
  } steps[] = {{"Squirrel", 2500}, {"Pigeon", 3750}, {"Owl", 5000}, {"Squirrel", 6250}, {"Pigeon", 7500}};
  for (const Step& step : steps) {
    KillBoss();
    Frames(1);
    EXPECT_NE(LiveBossName().find(step.boss), std::string::npos) << "expected " << step.boss;
    EXPECT_EQ(s.score->needScore, step.needScore) << "after " << step.boss;
  }
  // 7000 is below 7500: the last kill brings nobody.
  KillBoss();
  Frames(3);
  EXPECT_FALSE(s.run.game->IsBossAlive());
  EXPECT_EQ(s.score->needScore, 7500);
}

TEST_F(ScoreTest, OnlyModeOneDrawsBossesAtRandomAnyOtherValuePlaysThemInTurn) {
  for (int mode : {0, 2, -1, 7}) {
    SaveKeys::Write(SaveKeys::KeyMode, mode);
    ScoreScene s = LoadRun();
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
      // One point past the threshold calls a single boss: after 501 the threshold is 1250, so the
      // frame that follows the kill stays empty and each pass adds one entry to the order.
      s.score->score = s.score->needScore + 1;
      Frames(1);
      order.push_back(s.run.game->SelectBoss());
      KillBoss();
      Frames(1);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2})) << "Mode " << mode;
  }
}

TEST_F(ScoreTest, RandomModeDrawsEachBossIndependently) {
  SaveKeys::Write(SaveKeys::KeyMode, 1);
  ScoreScene s = LoadRun();
  int seen[3] = {};
  bool repeated = false;
  int last = -1;
  // Forty draws keep chance out of the result: if the three are equally likely, a given boss stays
  // away with probability (2/3)^40, about one in eleven million.
  for (int i = 0; i < 40; ++i) {
    s.score->score = s.score->needScore + 1;
    Frames(1);
    int boss = s.run.game->SelectBoss();
    ASSERT_GE(boss, 0);
    ASSERT_LT(boss, 3);
    ASSERT_TRUE(s.run.game->IsBossAlive());
    ++seen[boss];
    repeated = repeated || boss == last;
    last = boss;
    KillBoss();
    Frames(1);
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  // The turn order never repeats a boss; a draw does now and then.
  EXPECT_TRUE(repeated);
}

TEST_F(ScoreTest, TheDoubleCoinsBonusIsSpentByTheRunThatStartsWhateverItsValue) {
  // Only a stored 1 doubles the coins; 2 and -1 give the plain modifier, yet the start of the run
  // resets them to 0 as well.
  struct Case {
    int stored, modifier;
  } cases[] = {{1, 2}, {0, 1}, {2, 1}, {-1, 1}};
  for (const Case& c : cases) {
    SaveKeys::Write(SaveKeys::KeyBonusCoins, c.stored);
    ScoreScene s = LoadRun();
    EXPECT_EQ(s.score->modifier, c.modifier) << "bonus_3 = " << c.stored;
    EXPECT_EQ(SaveKeys::Read(SaveKeys::KeyBonusCoins), 0) << "bonus_3 = " << c.stored;
  }
}

TEST_F(ScoreTest, ABonusBoughtAndLostAtOnceLeavesTheNextRunWithoutIt) {
  SaveKeys::Write(SaveKeys::KeyBonusCoins, 1);
  ScoreScene first = LoadRun();
  EXPECT_EQ(first.score->modifier, 2);
  // Straight back to the menu and into the next run.
  Scenes::Load(0);
  Frames(1);
  ScoreScene second = LoadRun();
  EXPECT_EQ(second.score->modifier, 1);
  EXPECT_EQ(second.score->score, 0);
  EXPECT_EQ(second.score->needScore, 500);
}

TEST_F(ScoreTest, TheLabelShowsThePlainScoreEveryFrame) {
  ScoreScene s = LoadRun();
  EXPECT_EQ(s.scoreLabel->text(), "0");
  for (int score : {7, 40, 499, 1234567}) {
    s.score->score = score;
    Frames(1);
    EXPECT_EQ(s.scoreLabel->text(), std::to_string(score));
  }
}

// Works on a bare counter without a scene, as the next threshold depends on needScore alone and
// asking for it changes nothing. Only 500 takes the short step of 750; 0 goes to 1250, a full
// step.
TEST(ScoreUINextNeedScore, TheFirstStepIsShortAndEveryLaterOneIs1250) {
  ScoreUI counter;
  struct Case {
    int needScore, next;
  } cases[] = {{500, 1250}, {1250, 2500}, {2500, 3750}, {3750, 5000}, {5000, 6250}, {0, 1250}};
  for (const Case& c : cases) {
    counter.needScore = c.needScore;
    EXPECT_EQ(counter.GetNextNeedScore(), c.next) << "from " << c.needScore;
    EXPECT_EQ(counter.needScore, c.needScore);
  }
}

}  // namespace
}  // namespace gelmo::testing
