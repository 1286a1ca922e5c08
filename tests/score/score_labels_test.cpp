/*
 * Checks the labels that show saved values, and the count of started games with the skins it
 * unlocks. A label case writes a key through SaveKeys, runs one frame and reads the text, so a
 * label that is not refreshed each frame fails. The count cases build no scene: they call
 * CountGameData and read the keys back, partly through the fixture's store object, which also
 * counts flushes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui.hpp"
#include "progress/count_game_data.hpp"
#include "progress/save_keys.hpp"
#include "run/run_fixture.hpp"
#include "score/coins_text.hpp"
#include "score/score_board.hpp"

namespace gelmo::testing {
namespace {

class ScoreLabelsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Assigned before LoadNow(0), which builds the scene through it; board and coins are null
    // until then.
    build0 = [this] {
      SceneObject* b = CreateObject("BestScore");
      board = b->Add<UiText>();
      b->Add<ScoreBoard>();
      SceneObject* c = CreateObject("Coins");
      coins = c->Add<UiText>();
      c->Add<CoinsText>();
    };
    app->LoadNow(0);
  }
  UiText* board = nullptr;
  UiText* coins = nullptr;
};

TEST_F(ScoreLabelsTest, BothBoardLinesShowTheOneBestScoreInAtLeastSixDigits) {
  // Six digits are a minimum width: 42 gets four zeros in front, while 1234567 keeps all seven
  // digits.
  struct Case {
    int best;
    const char* shown;
  } cases[] = {{0, "000000"}, {42, "000042"}, {999999, "999999"}, {1234567, "1234567"}};
  for (const Case& c : cases) {
    SaveKeys::Write(SaveKeys::KeyBest, c.best);
    Frames(1);
    EXPECT_EQ(board->text(), std::string("Default score: ") + c.shown + "\nRandom score: " + c.shown)
        << "best " << c.best;
  }
}

TEST_F(ScoreLabelsTest, TheBoardReadsZeroWhenNoBestScoreWasEverSaved) {
  Frames(1);
  EXPECT_FALSE(Store::HasKey("best"));
  EXPECT_EQ(board->text(), "Default score: 000000\nRandom score: 000000");
}

TEST_F(ScoreLabelsTest, TheCoinsLabelFollowsTheBalanceEveryFrame) {
  Frames(1);
  EXPECT_EQ(coins->text(), "000000");
  struct Case {
    int money;
    const char* shown;
  } cases[] = {{5, "000005"}, {120, "000120"}, {0, "000000"}, {1000000, "1000000"}};
  for (const Case& c : cases) {
    SaveKeys::Write(SaveKeys::KeyMoney, c.money);
    Frames(1);
    EXPECT_EQ(coins->text(), c.shown) << "money " << c.money;
  }
}

class CountGameDataTest : public GameTest {};

TEST_F(CountGameDataTest, TheCountAndItsUnlocksAreFlushedAtOnceTogether) {
  EXPECT_EQ(CountGameData::CountGames(), 0);
  struct Case {
    int count;
    bool ice, lava;
  } cases[] = {{1, false, false},  {99, false, false}, {100, true, false}, {150, true, false},
               {199, true, false}, {200, true, true},  {350, true, true}};
  // The rows share one store and an unlock stays once given, so the counts must rise: 99 placed
  // after 100 would still read skin_6 as 1.
  for (const Case& c : cases) {
    int flushes = store.flushes;
    CountGameData::SetCountGames(c.count);
    EXPECT_EQ(CountGameData::CountGames(), c.count);
    EXPECT_EQ(store.flushes, flushes + 1) << "count " << c.count;
    EXPECT_TRUE(store.unflushed.empty()) << "count " << c.count;
    EXPECT_EQ(store.GetInt("skin_6"), c.ice ? 1 : 0);
    EXPECT_EQ(store.GetInt("skin_7"), c.lava ? 1 : 0);
  }
}

TEST_F(CountGameDataTest, UnlocksStayWhenTheCountIsSetLower) {
  CountGameData::SetCountGames(150);
  EXPECT_EQ(Store::GetInt("skin_6", 0), 1);
  // 150 lies between the limits of 100 and 200, so this key must not even exist yet.
  EXPECT_FALSE(Store::HasKey("skin_7"));
  CountGameData::SetCountGames(200);
  CountGameData::SetCountGames(3);
  EXPECT_EQ(CountGameData::CountGames(), 3);
  EXPECT_EQ(Store::GetInt("skin_6", 0), 1);
  EXPECT_EQ(Store::GetInt("skin_7", 0), 1);
}

}  // namespace
}  // namespace gelmo::testing
